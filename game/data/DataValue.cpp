#include "game/data/DataValue.h"

#include "game/data/DataModel.h"
#include "game/data/NodePool.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
// text ends with a NUL byte.
int32_t leadingInteger(const char* text)
{
    errno = 0;
    long long value = std::strtoll(text, nullptr, 10);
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

// A string whose bytes follow it in the same block, so a parsed text costs one pooled block
// instead of a block and a heap string. The std::string that stringValue() hands out is made
// from the bytes the first time one is asked for (most texts are only ever read through
// stringView, written out or copied by getString) and kept; the first of two threads asking at
// once installs its copy, the other discards its own.
struct DataValue::TextHead : DataValue
{
    TextHead(const char* bytes, size_t length)
        : DataValue(Kind::String), data(bytes), size(static_cast<uint32_t>(length))
    {
        inText_ = true;
    }
    ~TextHead() { delete made.load(std::memory_order_acquire); }
    TextHead(const TextHead&) = delete;
    TextHead& operator=(const TextHead&) = delete;

    const std::string& text() const
    {
        std::string* current = made.load(std::memory_order_acquire);
        if (!current) {
            auto* fresh = new std::string(data, size);
            if (made.compare_exchange_strong(current, fresh, std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
                current = fresh;
            } else {
                delete fresh;
            }
        }
        return *current;
    }

    mutable std::atomic<std::string*> made{nullptr};
    const char* data; // the bytes after this part, ending with a NUL byte
    uint32_t size;
};

template <size_t Capacity> struct DataValue::Text : DataValue::TextHead
{
    explicit Text(std::string_view text) : TextHead(bytes, text.size())
    {
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
    }
    char bytes[Capacity];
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

DataValuePtr DataValue::createText(std::string_view text)
{
    // Capacities that keep each block, counts included, within the node pool's sizes.
    size_t need = text.size() + 1;
    if (need <= 16) {
        return makeValue<Text<16>>(text);
    }
    if (need <= 32) {
        return makeValue<Text<32>>(text);
    }
    if (need <= 48) {
        return makeValue<Text<48>>(text);
    }
    if (need <= 64) {
        return makeValue<Text<64>>(text);
    }
    if (need <= 96) {
        return makeValue<Text<96>>(text);
    }
    if (need <= 128) {
        return makeValue<Text<128>>(text);
    }
    if (need <= 192) {
        return makeValue<Text<192>>(text);
    }
    if (need <= 256) {
        return makeValue<Text<256>>(text);
    }
    if (need <= 384) {
        return makeValue<Text<384>>(text);
    }
    if (need <= 512) {
        return makeValue<Text<512>>(text);
    }
    if (need <= 768) {
        return makeValue<Text<768>>(text);
    }
    return createString(std::string(text));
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
    if (!isString()) {
        return kEmptyString;
    }
    if (inText_) {
        return static_cast<const TextHead*>(this)->text();
    }
    return static_cast<const StringBlock*>(this)->content;
}

std::string_view DataValue::stringView() const
{
    if (!isString()) {
        return {};
    }
    if (inText_) {
        const auto* head = static_cast<const TextHead*>(this);
        return {head->data, head->size};
    }
    return static_cast<const StringBlock*>(this)->content;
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
        return leadingInteger(stringView().data());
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
        return leadingInteger(stringView().data());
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
        return std::string(stringView());
    default:
        return defaultValue;
    }
}
