#include "game/data/DataValue.h"

#include "game/data/DataModel.h"
#include "game/data/NodePool.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const std::string kEmptyString;
const DataArray kEmptyArray;
const DataModelPtr kNullModel;
const std::shared_ptr<void> kNullObject;

int32_t clampToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value); // truncates toward zero
}

// atoi's reading (leading blanks, optional sign, digits), without its undefined overflow.
int32_t leadingInteger(const std::string& text)
{
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

} // namespace

// The block of each kind: a number is the base part alone; the other kinds carry their
// content after it. The content accessors below read it back by kind.
struct DataValue::Number : DataValue
{
    Number(int32_t value) : DataValue(Kind::Integer, value) {}
    Number(double value) : DataValue(Kind::Double, value) {}
};

template <DataValue::Kind K, typename T> struct DataValue::Boxed : DataValue
{
    explicit Boxed(T value) : DataValue(K), content(std::move(value)) {}
    T content;
};

namespace {

template <typename Block, typename... Args> DataValuePtr makeValue(Args&&... args)
{
    return std::allocate_shared<Block>(NodeAllocator<Block>(), std::forward<Args>(args)...);
}

using StringBlock = DataValue::Boxed<DataValue::Kind::String, std::string>;
using ArrayBlock = DataValue::Boxed<DataValue::Kind::Array, DataArray>;
using ModelBlock = DataValue::Boxed<DataValue::Kind::Model, DataModelPtr>;
using ObjectBlock = DataValue::Boxed<DataValue::Kind::Object, std::shared_ptr<void>>;

} // namespace

DataValuePtr DataValue::createInt(int32_t value)
{
    return makeValue<Number>(value);
}

DataValuePtr DataValue::createDouble(double value)
{
    return makeValue<Number>(value);
}

DataValuePtr DataValue::createString(std::string value)
{
    return makeValue<StringBlock>(std::move(value));
}

DataValuePtr DataValue::createArray(DataArray elements)
{
    return makeValue<ArrayBlock>(std::move(elements));
}

DataValuePtr DataValue::createModel(DataModelPtr model)
{
    return makeValue<ModelBlock>(std::move(model));
}

DataValuePtr DataValue::createObject(std::shared_ptr<void> object)
{
    return makeValue<ObjectBlock>(std::move(object));
}

const std::string& DataValue::stringValue() const
{
    return isString() ? static_cast<const StringBlock*>(this)->content : kEmptyString;
}

const DataArray& DataValue::arrayValue() const
{
    return isArray() ? static_cast<const ArrayBlock*>(this)->content : kEmptyArray;
}

const DataModelPtr& DataValue::modelValue() const
{
    return isModel() ? static_cast<const ModelBlock*>(this)->content : kNullModel;
}

const std::shared_ptr<void>& DataValue::objectValue() const
{
    return kind_ == Kind::Object ? static_cast<const ObjectBlock*>(this)->content : kNullObject;
}

int32_t DataValue::toInt(int32_t defaultValue) const
{
    switch (kind()) {
    case Kind::Integer:
        return intValue();
    case Kind::Double:
        return clampToInt(doubleValue());
    case Kind::String:
        return leadingInteger(stringValue());
    default:
        return defaultValue;
    }
}

double DataValue::toDouble(double defaultValue) const
{
    switch (kind()) {
    case Kind::Integer:
        return intValue();
    case Kind::Double:
        return doubleValue();
    case Kind::String:
        return leadingInteger(stringValue());
    default:
        return defaultValue;
    }
}

std::string DataValue::toString(const std::string& defaultValue) const
{
    char buffer[400]; // "%.0f" of the largest double has 309 digits
    switch (kind()) {
    case Kind::Integer:
        std::snprintf(buffer, sizeof buffer, "%d", intValue());
        return buffer;
    case Kind::Double:
        std::snprintf(buffer, sizeof buffer, "%.0f", doubleValue());
        return buffer;
    case Kind::String:
        return stringValue();
    default:
        return defaultValue;
    }
}
