#pragma once
// One value of a DataModel: a 32-bit integer, a double, a byte string, an array of values, a
// nested model, or an opaque object that only the program itself uses (never written to JSON).
// Values are immutable once made and shared by reference count: storing one in a map never
// copies it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DataModel;
class DataValue;
using DataModelPtr = std::shared_ptr<DataModel>;
using DataValuePtr = std::shared_ptr<DataValue>;
using DataArray = std::vector<DataValuePtr>;

class DataValue
{
  public:
    enum class Kind
    {
        Integer,
        Double,
        String,
        Array,
        Model,
        Object, // anything else the program attaches to a record; has no JSON form
    };

    static DataValuePtr createInt(int32_t value);
    static DataValuePtr createDouble(double value);
    static DataValuePtr createString(std::string value);
    // A string value holding a copy of text; a text of up to a few hundred bytes shares its
    // value's block instead of taking a heap string of its own (what the JSON reader makes).
    static DataValuePtr createText(std::string_view text);
    static DataValuePtr createArray(DataArray elements);
    static DataValuePtr createModel(DataModelPtr model); // model must not be null
    static DataValuePtr createObject(std::shared_ptr<void> object);

    Kind kind() const { return kind_; }
    bool isInt() const { return kind() == Kind::Integer; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isModel() const { return kind() == Kind::Model; }

    // Raw content; each is meaningful only for its own kind (others give 0, "", empty, null).
    int32_t intValue() const { return kind_ == Kind::Integer ? scalar_.integer : 0; }
    double doubleValue() const { return kind_ == Kind::Double ? scalar_.real : 0.0; }
    const std::string& stringValue() const;
    // The string's bytes without making a std::string of them ("" for other kinds).
    std::string_view stringView() const;
    const DataArray& arrayValue() const;
    const DataModelPtr& modelValue() const;
    const std::shared_ptr<void>& objectValue() const;

    // The read coercions of DataModel::getInt / getDouble / getString: integers and doubles
    // convert (doubles truncate toward zero, clamped to the 32-bit range, NaN gives 0),
    // strings read their leading decimal integer like atoi, models and arrays give the default.
    int32_t toInt(int32_t defaultValue) const;
    double toDouble(double defaultValue) const;
    std::string toString(const std::string& defaultValue) const;

    DataValue(const DataValue&) = delete;
    DataValue& operator=(const DataValue&) = delete;

  protected:
    // Integers and doubles are the whole object; the other kinds are made as a larger object
    // that carries the content after this part (see DataValue.cpp), so the many numbers of a
    // document take the smallest blocks.
    explicit DataValue(Kind kind) : kind_(kind) {}
    DataValue(Kind kind, int32_t value) : kind_(kind) { scalar_.integer = value; }
    DataValue(Kind kind, double value) : kind_(kind) { scalar_.real = value; }
    ~DataValue() = default;

  public:
    // The blocks of the kinds (defined where values are made).
    struct Number;
    template <Kind K, typename T> struct Boxed;
    struct TextHead;
    template <size_t Capacity> struct Text;

  private:
    Kind kind_;
    bool inText_ = false; // a string whose bytes are in its own block (a Text)
    union {
        int32_t integer;
        double real;
    } scalar_{};
};
