#include "game/data/DataValue.h"

#include "game/data/DataModel.h"
#include "game/data/NodePool.h"
#include "game/data/TextBuffer.h"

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

} // namespace

// atoi's reading (leading blanks, optional sign, digits), without its undefined overflow.
int32_t DataValue::intOfText(std::string_view text)
{
    errno = 0;
    long long value = std::strtoll(text.data(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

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

// The std::string that stringValue() hands out for a string kept as bytes, made the first time
// one is asked for (most texts are only ever read through stringView, written out or copied by
// getString) and kept; the first of two threads asking at once installs its copy, the other
// discards its own.
const std::string& madeOnce(std::atomic<std::string*>& made, std::string_view bytes)
{
    std::string* current = made.load(std::memory_order_acquire);
    if (!current) {
        auto* fresh = new std::string(bytes);
        if (made.compare_exchange_strong(current, fresh, std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
            current = fresh;
        } else {
            delete fresh;
        }
    }
    return *current;
}

} // namespace

// A string whose bytes follow it in the same block, sized to the text, so a text costs one
// pooled block instead of a block and a heap string.
struct DataValue::Text : DataValue
{
    explicit Text(std::string_view text) : DataValue(Kind::String)
    {
        form_ = Form::InlineText;
        scalar_.text.length = static_cast<uint32_t>(text.size());
        std::memcpy(bytes(), text.data(), text.size());
        bytes()[text.size()] = '\0';
    }
    ~Text() { delete made.load(std::memory_order_acquire); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // The block that holds a text of this many bytes and its NUL.
    static size_t blockSize(size_t length) { return sizeof(Text) + length + 1; }
    size_t blockSize() const { return blockSize(scalar_.text.length); }
    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view view() const { return {bytes(), scalar_.text.length}; }
    const std::string& text() const { return madeOnce(made, view()); }

    mutable std::atomic<std::string*> made{nullptr};
};

// A parsed string whose bytes stay in the document's buffer, which it keeps alive.
struct DataValue::BorrowedText : DataValue
{
    BorrowedText(const TextBuffer& buffer, std::string_view text)
        : DataValue(Kind::String), source(&buffer)
    {
        form_ = Form::BorrowedText;
        scalar_.text.length = static_cast<uint32_t>(text.size());
        scalar_.text.offset = static_cast<uint32_t>(text.data() - buffer.data());
    }
    ~BorrowedText()
    {
        delete made.load(std::memory_order_acquire);
        TextBuffer::release(source);
    }
    BorrowedText(const BorrowedText&) = delete;
    BorrowedText& operator=(const BorrowedText&) = delete;

    std::string_view view() const
    {
        return {source->data() + scalar_.text.offset, scalar_.text.length};
    }
    const std::string& text() const { return madeOnce(made, view()); }

    const TextBuffer* source;
    mutable std::atomic<std::string*> made{nullptr};
};

namespace {

using StringBlock = DataValue::Boxed<DataValue::Kind::String, std::string>;
using ArrayBlock = DataValue::Boxed<DataValue::Kind::Array, DataArray>;
using ModelBlock = DataValue::Boxed<DataValue::Kind::Model, DataModelPtr>;
using ObjectBlock = DataValue::Boxed<DataValue::Kind::Object, std::shared_ptr<void>>;

} // namespace

// A model and the value that holds it in one block, the model first. The value lets go of
// the model when it goes, and the model frees the block when it goes (never before the value,
// which holds it).
struct DataValue::ModelHome
{
    ModelHome() : value(DataModelPtr::adopt(&model))
    {
        model.inValueBlock_ = true;
        value.form_ = Form::ModelInBlock;
    }

    DataModel model;
    ModelBlock value;
};

namespace {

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
        if (value->form_ == Form::InlineText) {
            auto* text = const_cast<Text*>(static_cast<const Text*>(value));
            size_t size = text->blockSize();
            text->~Text();
            NodePool::deallocate(text, size);
        } else if (value->form_ == Form::BorrowedText) {
            destroyBlock<BorrowedText>(value);
        } else {
            destroyBlock<StringBlock>(value);
        }
        return;
    case Kind::Array:
        destroyBlock<ArrayBlock>(value);
        return;
    case Kind::Model:
        if (value->form_ == Form::ModelInBlock) {
            // The block is the model's to free: this lets go of it, and it may go now or later.
            const_cast<ModelBlock*>(static_cast<const ModelBlock*>(value))->content.reset();
        } else {
            destroyBlock<ModelBlock>(value);
        }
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

DataValuePtr DataValue::createBorrowedText(const TextBuffer& source, std::string_view text)
{
    return makeValue<BorrowedText>(source, text);
}

DataValuePtr DataValue::createArray(DataArray elements)
{
    return makeValue<ArrayBlock>(std::move(elements));
}

DataValuePtr DataValue::createModel(DataModelPtr model)
{
    return makeValue<ModelBlock>(std::move(model));
}

DataValuePtr DataValue::createWithNewModel(DataModel*& model)
{
    static_assert(alignof(ModelHome) <= NodePool::kGranularity, "NodePool blocks are 8-aligned");
    auto* home = new (NodePool::allocate(sizeof(ModelHome))) ModelHome();
    model = &home->model;
    return DataValuePtr::adopt(&home->value);
}

void DataValue::freeModelHome(DataModel* model) noexcept
{
    NodePool::deallocate(model, sizeof(ModelHome)); // the model is at the block's start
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
    if (form_ == Form::InlineText) {
        return static_cast<const Text*>(this)->text();
    }
    if (form_ == Form::BorrowedText) {
        return static_cast<const BorrowedText*>(this)->text();
    }
    return static_cast<const StringBlock*>(this)->content;
}

std::string_view DataValue::stringView() const
{
    if (!isString()) {
        return {};
    }
    if (form_ == Form::InlineText) {
        return static_cast<const Text*>(this)->view();
    }
    if (form_ == Form::BorrowedText) {
        return static_cast<const BorrowedText*>(this)->view();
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
        return intOfDouble(doubleValue());
    case Kind::String:
        return intOfText(stringView());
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
        return intOfText(stringView());
    default:
        return defaultValue;
    }
}

std::string DataValue::toString(const std::string& defaultValue) const
{
    char buffer[16];
    switch (kind()) {
    case Kind::Integer:
        std::snprintf(buffer, sizeof buffer, "%d", intValue());
        return buffer;
    case Kind::Double:
        return textOfDouble(doubleValue());
    case Kind::String:
        return std::string(stringView());
    default:
        return defaultValue;
    }
}

int32_t DataValue::intOfDouble(double value)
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

std::string DataValue::textOfDouble(double value)
{
    char buffer[400]; // "%.0f" of the largest double has 309 digits
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}
