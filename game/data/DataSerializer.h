#pragma once
// JSON text to DataModel and back, on rapidjson.
//
// Reading is strict JSON (no comments, no trailing commas, no NaN literals, nothing after the
// root). Every number becomes a double; integers from 2^63 to 2^64-1, true, false and null map
// to nothing and are dropped; a string stops at an escaped NUL. Nesting deeper than
// kMaxDepth levels is treated as a parse error (null) rather than risking the stack.
//
// Writing follows the model's key order; compact has no white space, pretty indents by four
// blanks in rapidjson's layout. Values without a JSON form (opaque objects) are left out
// together with their key.
#include "game/data/DataModel.h"

#include <string>


class DataSerializer
{
public:
    static constexpr int kMaxDepth = 512;

    // Null for an empty text, a parse error, or a root that is not an object.
    static DataModelPtr parseJson(const std::string& text);
    // Reads the whole file through the file utilities; null when missing, empty or not JSON.
    static DataModelPtr parseJsonFromFile(const std::string& path);

    static std::string serialize(const DataModel& model, bool pretty);
    static std::string serialize(const DataModelPtr& model, bool pretty)
    {
        return model ? serialize(*model, pretty) : std::string("{}");
    }

    // True for the kinds that have a JSON form: integer, double, string, array, model.
    static bool isSerializedValue(const DataValuePtr& value);
};
