#pragma once
// One value of a DataModel: a 32-bit integer, a double, a byte string, an array of values, a
// nested model, or an opaque object that only the program itself uses (never written to JSON).
// Values are immutable once made and shared by a reference count of their own (SharedRef):
// storing one in a map never copies it.
#include "game/data/NodePool.h"
#include "game/data/RefCount.h"
#include "game/data/SharedRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DataModel;
class DataValue;
class TextBuffer;
using DataModelPtr = SharedRef<DataModel>;
using DataValuePtr = SharedRef<DataValue>;
// Pooled like the values, so the many short arrays of a parsed document cost no heap block.
using DataArray = std::vector<DataValuePtr, NodeAllocator<DataValuePtr>>;

class DataValue
{
  public:
    enum class Kind : uint8_t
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
    // For the JSON reader: a string value whose bytes stay where they are in source, which
    // must hold a NUL right after them and be at most 4 GB (kMaxBorrowingSize). Takes none of
    // source's references: the value releases one when it goes, so the reader counts what it
    // makes (see TextBuffer).
    static constexpr size_t kMaxBorrowingSize = UINT32_MAX;
    static DataValuePtr createBorrowedText(const TextBuffer& source, std::string_view text);
    static DataValuePtr createArray(DataArray elements);
    static DataValuePtr createModel(DataModelPtr model); // model must not be null
    // A model value holding a new empty model that shares the value's block, for builders:
    // model is set to it (the value holds it; modelValue() hands it out like any other).
    static DataValuePtr createWithNewModel(DataModel*& model);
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
    // toInt and toString of a double value, and toInt of a string's bytes (which must be
    // followed by a NUL byte).
    static int32_t intOfDouble(double value);
    static std::string textOfDouble(double value);
    static int32_t intOfText(std::string_view text);

    DataValue(const DataValue&) = delete;
    DataValue& operator=(const DataValue&) = delete;

    // Sharing (see SharedRef). The last holder to let go destroys the value; a holder that
    // finds itself the only one destroys it without an atomic decrement.
    void retain() const noexcept { refs_.retain(); }
    static void release(const DataValue* value) noexcept
    {
        if (value->refs_.releaseLast()) {
            destroy(value);
        }
    }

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
    struct Text;
    struct BorrowedText;
    struct ModelHome;

  private:
    static void destroy(const DataValue* value) noexcept;

    // How a kind's content is held: a string's bytes in a std::string (Plain), in the value's
    // own block (a Text) or in the parsed document (a BorrowedText); a model in a block of its
    // own (Plain) or in the value's block (ModelHome, what the JSON reader makes).
    enum class Form : uint8_t
    {
        Plain,
        InlineText,
        BorrowedText,
        ModelInBlock,
    };
    friend class DataModel;
    // Frees the block of a model made by createWithNewModel, once the model is destroyed.
    static void freeModelHome(DataModel* model) noexcept;

    Kind kind_;
    Form form_ = Form::Plain;
    RefCount refs_;
    union {
        int32_t integer;
        double real;
        struct
        {
            uint32_t length; // of a Text's or BorrowedText's bytes
            uint32_t offset; // of a BorrowedText's bytes in its buffer
        } text;
    } scalar_{};
};
