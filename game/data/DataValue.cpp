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

DataValuePtr makeValue(DataValue::Content content)
{
    return std::allocate_shared<DataValue>(NodeAllocator<DataValue>(), std::move(content));
}

} // namespace

DataValuePtr DataValue::createInt(int32_t value)
{
    return makeValue(Content(std::in_place_index<0>, value));
}

DataValuePtr DataValue::createDouble(double value)
{
    return makeValue(Content(std::in_place_index<1>, value));
}

DataValuePtr DataValue::createString(std::string value)
{
    return makeValue(Content(std::in_place_index<2>, std::move(value)));
}

DataValuePtr DataValue::createArray(DataArray elements)
{
    return makeValue(Content(std::in_place_index<3>, std::move(elements)));
}

DataValuePtr DataValue::createModel(DataModelPtr model)
{
    return makeValue(Content(std::in_place_index<4>, std::move(model)));
}

DataValuePtr DataValue::createObject(std::shared_ptr<void> object)
{
    return makeValue(Content(std::in_place_index<5>, std::move(object)));
}

const std::string& DataValue::stringValue() const
{
    const auto* v = std::get_if<2>(&content_);
    return v ? *v : kEmptyString;
}

const DataArray& DataValue::arrayValue() const
{
    const auto* v = std::get_if<3>(&content_);
    return v ? *v : kEmptyArray;
}

const std::shared_ptr<void>& DataValue::objectValue() const
{
    const auto* v = std::get_if<5>(&content_);
    return v ? *v : kNullObject;
}

int32_t DataValue::otherToInt(int32_t defaultValue) const
{
    if (const auto* v = std::get_if<1>(&content_)) {
        return clampToInt(*v);
    }
    if (const auto* v = std::get_if<2>(&content_)) {
        return leadingInteger(*v);
    }
    return defaultValue;
}

double DataValue::otherToDouble(double defaultValue) const
{
    switch (kind()) {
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
