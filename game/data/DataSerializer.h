#pragma once
// JSON text to DataModel and back, on rapidjson.
//
// Reading is strict JSON (no comments, no trailing commas, no NaN literals, nothing after the
// root, no raw NUL byte anywhere). Every number becomes a double; integers from 2^63 to 2^64-1,
// true, false and null map to nothing and are dropped (an object member with its name, an
// array element without a trace); a string stops at an escaped NUL. A name given twice in one
// object ends with the last value, at the place of the last occurrence. Nesting deeper than
// kMaxDepth levels is treated as a parse error (null) rather than risking the stack.
//
// Writing follows the model's key order; compact has no white space, pretty indents by four
// blanks in rapidjson's layout; numbers in rapidjson's formatting (doubles always carry a
// decimal point or an exponent: 5.0, -0.0, 1e21, 1.5e-7). Left out, together with their key:
// - values without a JSON form (opaque objects);
// - non-finite doubles (NaN, infinities), which JSON cannot express; reading the text back
//   gives the same absent key that a null would;
// - arrays and models nested deeper than kMaxDepth (this also ends a model that contains
//   itself), so the text is always valid JSON that parseJson accepts.
#include "game/data/DataModel.h"

#include <rapidjson/document.h>

#include <string>
#include <string_view>

class DataSerializer
{
  public:
    static constexpr int kMaxDepth = 512;

    // Null for an empty text, a parse error, or a root that is not an object.
    static DataModelPtr parseJson(const std::string& text);
    // Reads the whole file through the file utilities; null when missing, empty or not JSON.
    static DataModelPtr parseJsonFromFile(const std::string& path);

    // Says which keys of a model, at any depth, are left out of the text with their values.
    using LeaveOut = bool (*)(std::string_view key);

    static std::string serialize(const DataModel& model, bool pretty, LeaveOut leaveOut = nullptr);
    static std::string serialize(const DataModelPtr& model, bool pretty)
    {
        return model ? serialize(*model, pretty) : std::string("{}");
    }

    // The mapping steps of reading, applied to an already parsed rapidjson value (parseJson
    // itself builds the model straight from the text and applies the same mapping).
    // parseValue gives null for the values that map to nothing; all three give null beyond
    // kMaxDepth nested levels. parseObject needs an object, parseArray an array (else null).
    static DataModelPtr parseObject(const rapidjson::Value& object, int depth = 0);
    static DataValuePtr parseArray(const rapidjson::Value& array, int depth = 0);
    static DataValuePtr parseValue(const rapidjson::Value& value, int depth = 0);

    // The JSON text of one value (compact or pretty); empty when it has no JSON form.
    static std::string serializeValue(const DataValuePtr& value, bool pretty);

    // True for the kinds that have a JSON form: integer, double, string, array, model.
    static bool isSerializedValue(const DataValuePtr& value);
};
