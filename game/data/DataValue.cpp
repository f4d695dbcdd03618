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

// A string whose bytes follow it in the same block, sized to the text, so a parsed text costs
// one pooled block instead of a block and a heap string. The std::string that stringValue()
// hands out is made from the bytes the first time one is asked for (most texts are only ever
// read through stringView, written out or copied by getString) and kept; the first of two
// threads asking at once installs its copy, the other discards its own.
struct DataValue::Text : DataValue
{
    explicit Text(std::string_view text) : DataValue(Kind::String)
    {
        inText_ = true;
        scalar_.length = static_cast<uint32_t>(text.size());
        std::memcpy(bytes(), text.data(), text.size());
        bytes()[text.size()] = '\0';
    }
    ~Text() { delete made.load(std::memory_order_acquire); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // The block that holds a text of this many bytes and its NUL.
    static size_t blockSize(size_t length) { return sizeof(Text) + length + 1; }
    size_t blockSize() const { return blockSize(scalar_.length); }
    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view view() const { return {bytes(), scalar_.length}; }

    const std::string& text() const
    {
        std::string* current = made.load(std::memory_order_acquire);
        if (!current) {
            auto* fresh = new std::string(view());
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
};

namespace {

using StringBlock = DataValue::Boxed<DataValue::Kind::String, std::string>;
using ArrayBlock = DataValue::Boxed<DataValue::Kind::Array, DataArray>;
using ModelBlock = DataValue::Boxed<DataValue::Kind::Model, DataModelPtr>;
using ObjectBlock = DataValue::Boxed<DataValue::Kind::Object, std::shared_ptr<void>>;

template <typename Block, typename... Args> DataValuePtr makeValue(Args&&... args)
{
    static_assert(alignof(Block) <= NodePool::kGranularity, "NodePool blocks are 8-aligned");
    void* memory = NodePool::allocate(sizeof(Block));
    return DataValuePtr::adopt(new (memory) Block(std::forward<Args>(args)...));
}

template <typename Block> void destroyBlock(const DataValue* value) noexcept
{
    auto* block = const_cast<Block*>(static_cast<const Block*>(value));
    block->~Block();
    NodePool::deallocate(block, sizeof(Block));
}

} // namespace

void DataValue::destroy(const DataValue* value) noexcept
{
    switch (value->kind_) {
    case Kind::Integer:
    case Kind::Double:
        destroyBlock<Number>(value);
        return;
    case Kind::String:
        if (value->inText_) {
            auto* text = const_cast<Text*>(static_cast<const Text*>(value));
            size_t size = text->blockSize();
            text->~Text();
            NodePool::deallocate(text, size);
        } else {
            destroyBlock<StringBlock>(value);
        }
        return;
    case Kind::Array:
        destroyBlock<ArrayBlock>(value);
        return;
    case Kind::Model:
        destroyBlock<ModelBlock>(value);
        return;
    case Kind::Object:
        destroyBlock<ObjectBlock>(value);
        return;
    }
}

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
    // A text that fits a pooled block shares it; a longer one keeps a heap string.
    if (Text::blockSize(text.size()) > NodePool::kMaxPooledSize) {
        return createString(std::string(text));
    }
    void* memory = NodePool::allocate(Text::blockSize(text.size()));
    return DataValuePtr::adopt(new (memory) Text(text));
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
        return static_cast<const Text*>(this)->text();
    }
    return static_cast<const StringBlock*>(this)->content;
}

std::string_view DataValue::stringView() const
{
    if (!isString()) {
        return {};
    }
    if (inText_) {
        return static_cast<const Text*>(this)->view();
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
