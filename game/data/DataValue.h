#pragma once
// One value of a DataModel: a 32-bit integer, a double, a byte string, an array of values, a
// nested model, or an opaque object that only the program itself uses (never written to JSON).
// Values are immutable once made and shared by reference count: storing one in a map never
// copies it.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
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
    static DataValuePtr createArray(DataArray elements);
    static DataValuePtr createModel(DataModelPtr model); // model must not be null
    static DataValuePtr createObject(std::shared_ptr<void> object);

    Kind kind() const { return static_cast<Kind>(content_.index()); }
    bool isInt() const { return kind() == Kind::Integer; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isModel() const { return kind() == Kind::Model; }

    // Raw content; each is meaningful only for its own kind (others give 0, "", empty, null).
    // The number and model accessors are inline: the rules read them in every record walk.
    int32_t intValue() const
    {
        const auto* v = std::get_if<0>(&content_);
        return v ? *v : 0;
    }
    double doubleValue() const
    {
        const auto* v = std::get_if<1>(&content_);
        return v ? *v : 0.0;
    }
    const std::string& stringValue() const;
    const DataArray& arrayValue() const;
    const DataModelPtr& modelValue() const
    {
        const auto* v = std::get_if<4>(&content_);
        return v ? *v : kNullModel;
    }
    const std::shared_ptr<void>& objectValue() const;

    // The read coercions of DataModel::getInt / getDouble / getString: integers and doubles
    // convert (doubles truncate toward zero, clamped to the 32-bit range, NaN gives 0),
    // strings read their leading decimal integer like atoi, models and arrays give the default.
    // Stored integers and doubles are answered inline, the rest out of line.
    int32_t toInt(int32_t defaultValue) const
    {
        const auto* v = std::get_if<0>(&content_);
        return v ? *v : otherToInt(defaultValue);
    }
    double toDouble(double defaultValue) const
    {
        if (const auto* v = std::get_if<1>(&content_)) {
            return *v;
        }
        if (const auto* v = std::get_if<0>(&content_)) {
            return *v;
        }
        return otherToDouble(defaultValue);
    }
    std::string toString(const std::string& defaultValue) const;

    // The alternatives are in the order of Kind.
    using Content =
        std::variant<int32_t, double, std::string, DataArray, DataModelPtr, std::shared_ptr<void>>;
    explicit DataValue(Content content) : content_(std::move(content)) {}

  private:
    int32_t otherToInt(int32_t defaultValue) const;
    double otherToDouble(double defaultValue) const;

    static inline const DataModelPtr kNullModel{};
    Content content_;
};
