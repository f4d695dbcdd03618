#include "game/data/DataSerializer.h"

#include "engine/base/FileUtil.h"
#include "engine/base/FloatChars.h"
#include "game/data/TextBuffer.h"

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// rapidjson checks each number's grammar and range as in its default mode but hands over the
// text, which std::from_chars (FloatChars) converts: correctly rounded (a double we write reads back as
// the very same double), and clear of the reader's own full-precision conversion, which
// reads out of bounds on long runs of leading zeros ("0.000...0614").
// The reader works in place on a copy of the text: strings are decoded over their own escapes
// and handed over as views into the copy, numbers as views of their digits, so nothing is
// copied a second time on the way into the model.
constexpr unsigned kParseFlags =
    rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;

enum class NumberKind
{
    Value,   // a double to store
    Nothing, // an integer from 2^63 to 2^64-1: maps to nothing
    Invalid, // too large for a double: the text is refused
};

// The decimal order of magnitude of a number text's first significant digit, roughly: 1 for
// 1.5, 0 for 0.5, -2 for 0.005, 4 + 10 for 1234e10. Only its sign matters to the caller.
long long magnitudeOf(std::string_view text)
{
    size_t mark = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, mark);
    long long exponent = 0;
    if (mark != std::string_view::npos) {
        std::string_view digits = text.substr(mark + 1);
        bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
            digits.remove_prefix(1);
        }
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (error != std::errc()) {
            exponent = 1000000000; // an exponent beyond any double either way
        }
        exponent = negative ? -exponent : exponent;
    }
    long long position = 0; // digits before the decimal point, counted from the first nonzero
    bool seenPoint = false;
    bool seenNonZero = false;
    for (char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!seenNonZero && c == '0') {
                position -= seenPoint ? 1 : 0;
                continue;
            }
            if (!seenNonZero) {
                seenNonZero = true;
                position += seenPoint ? 0 : 1;
            } else if (!seenPoint) {
                ++position;
            }
        }
    }
    return position + exponent;
}

// Reads a JSON integer of at most 18 digits (optionally negative), the common case, without
// the general conversion; false for any other number text.
bool readShortInteger(std::string_view text, double& value)
{
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() - at > 18 || text.size() == at) {
        return false;
    }
    int64_t whole = 0;
    for (size_t i = at; i < text.size(); ++i) {
        unsigned digit = static_cast<unsigned char>(text[i]) - unsigned('0');
        if (digit > 9) {
            return false;
        }
        whole = whole * 10 + digit;
    }
    value = static_cast<double>(at ? -whole : whole); // exact below 2^63, then rounded once
    return true;
}

// Reads a JSON number of at most 15 significant digits whose decimal exponent (after the
// point is moved behind the last digit) lies within 22 of zero: digits and power of ten are
// then both exact doubles, so one multiplication or division rounds correctly, as the general
// conversion would. False for any other number text.
bool readShortDecimal(std::string_view text, double& value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text.data();
    const char* end = p + text.size();
    bool negative = p != end && *p == '-';
    p += negative ? 1 : 0;
    if (end - p > 16 && *p != '0') {
        return false; // more than 15 digits besides a point, none of them leading zeros
    }
    uint64_t digits = 0;
    int significant = 0;
    int exponent = 0;
    bool seenPoint = false;
    for (; p != end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
        significant += (digits != 0) ? 1 : 0;
        exponent -= seenPoint ? 1 : 0;
        if (significant > 15) {
            return false;
        }
    }
    if (p != end) { // the reader has checked the form: e, an optional sign, digits
        ++p;
        bool negativeExponent = *p == '-';
        p += (*p == '-' || *p == '+') ? 1 : 0;
        if (end - p > 3) {
            return false;
        }
        int written = 0;
        for (; p != end; ++p) {
            written = written * 10 + (*p - '0');
        }
        exponent += negativeExponent ? -written : written;
    }
    if (exponent < -22 || exponent > 22) {
        return false;
    }
    double magnitude = static_cast<double>(digits);
    magnitude = exponent < 0 ? magnitude / kPowers[-exponent] : magnitude * kPowers[exponent];
    value = negative ? -magnitude : magnitude;
    return true;
}

bool isInteger(std::string_view text)
{
    for (char c : text) {
        if (c == '.' || c == 'e' || c == 'E') {
            return false;
        }
    }
    return true;
}

// Maps a JSON number's text (already checked by the reader) onto a double.
NumberKind readNumber(std::string_view text, double& value)
{
    if (readShortInteger(text, value) || readShortDecimal(text, value)) {
        return NumberKind::Value;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    if (isInteger(text)) {
        int64_t whole = 0;
        if (std::from_chars(first, last, whole).ec == std::errc()) {
            value = static_cast<double>(whole);
            return NumberKind::Value;
        }
        uint64_t large = 0;
        if (text[0] != '-' && std::from_chars(first, last, large).ec == std::errc()) {
            return NumberKind::Nothing;
        }
    }
    auto [end, error] = FloatChars::fromChars(first, last, value);
    if (error == std::errc() && end == last) {
        return NumberKind::Value;
    }
    if (error == std::errc::result_out_of_range && magnitudeOf(text) <= 0) {
        value = text[0] == '-' ? -0.0 : 0.0; // too small for a double: rounds to zero
        return NumberKind::Value;
    }
    return NumberKind::Invalid;
}

// Looks for an escaped NUL byte ("\u0000") in a JSON text, a part at a time; only a text that
// has one needs its parsed strings searched for a NUL. A backslash is rare in our documents.
class EscapedNulSearch
{
  public:
    explicit EscapedNulSearch(std::string_view text) : text_(text) {}

    // Looks at the escapes that start before end.
    void searchUpTo(size_t end)
    {
        while (next_ < end && !found_) {
            const void* hit = std::memchr(text_.data() + next_, '\\', end - next_);
            if (!hit) {
                next_ = end;
                return;
            }
            size_t at = static_cast<size_t>(static_cast<const char*>(hit) - text_.data());
            found_ = text_.size() - at >= 6 && std::memcmp(text_.data() + at + 1, "u0000", 5) == 0;
            next_ = at + 2; // the escaped character can not start another escape
        }
    }
    bool found() const { return found_; }

  private:
    std::string_view text_;
    size_t next_ = 0; // where the next escape may start
    bool found_ = false;
};

// The reader's copy of text, made a slice at a time and each slice searched while it is in
// the nearest cache: for a raw NUL byte, which is never valid JSON (and which the reader would
// take for the end of the text), and for an escaped one (mayHoldNul). Null when text holds a
// raw NUL byte.
TextBufferPtr copyForReading(std::string_view text, bool& mayHoldNul)
{
    constexpr size_t kSlice = 16 * 1024;
    TextBufferPtr buffer = TextBuffer::withSize(text.size());
    EscapedNulSearch escapes(text);
    for (size_t at = 0; at < text.size(); at += kSlice) {
        size_t length = std::min(kSlice, text.size() - at);
        if (std::memchr(text.data() + at, '\0', length)) {
            return nullptr;
        }
        std::memcpy(buffer->data() + at, text.data() + at, length);
        escapes.searchUpTo(at + length);
    }
    mayHoldNul = escapes.found();
    return buffer;
}

// The text up to its first NUL byte (which then ends it, as the reader's NUL ends any text).
std::string_view upToNul(const char* text, size_t length)
{
    const void* nul = std::memchr(text, '\0', length);
    return {text, nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : length};
}

// Builds the model while rapidjson reads the text, without an intermediate document. Array
// elements and object members wait on two shared stacks until their container ends, so every
// container is made at once in its final size. Members are stored in document order, so a
// repeated name ends at its last position.
struct ReaderFrame
{
    bool isArray = false;
    bool readsBuffer = false; // an object whose members keep texts or keys as places in the buffer
    size_t first = 0;         // where the container's members or elements start on their stack
};

// The builder's stacks, kept per thread between parses so that a parse in a loop allocates
// none of them. Everything they hold is let go at the end of each parse; their memory (about
// 32 bytes per member of the most open members one document had) stays with the thread.
struct ReaderStacks
{
    std::vector<ReaderFrame> frames;
    DataArray elements;
    std::vector<DataMap::Pending> members;
    bool inUse = false; // a parse on this thread has them (a nested one takes its own)
};

class ModelBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ModelBuilder>
{
  public:
    // Texts are views into the reader's buffer, which the string values made from them go on
    // pointing into. With mayHoldNul false no string holds a NUL byte, so none is searched
    // for one.
    ModelBuilder(ReaderStacks& stacks, const TextBuffer& buffer, bool mayHoldNul)
        : frames_(stacks.frames), elements_(stacks.elements), members_(stacks.members),
          buffer_(buffer), mayBorrow_(buffer.size() <= DataValue::kMaxBorrowingSize),
          mayHoldNul_(mayHoldNul)
    {
    }
    ~ModelBuilder()
    {
        frames_.clear();
        elements_.clear();
        members_.clear();
    }
    ModelBuilder(const ModelBuilder&) = delete;
    ModelBuilder& operator=(const ModelBuilder&) = delete;

    // How many string values and maps point into the buffer (each releases it once).
    uint64_t borrowedTexts() const { return borrowed_; }

    // Reserves the member stack for a text of this size. A member takes at least five bytes
    // of text, so one in eight is plenty for any document of ours; the reservation is only
    // address space until members fill it, where growing by doubling would copy the stack
    // into fresh memory over and over for one large object (the message table's 16,000 keys).
    void reserveFor(size_t textSize)
    {
        if (members_.capacity() < textSize / 8 + 16) {
            members_.reserve(textSize / 8 + 16);
        }
    }

    DataModelPtr takeRoot() { return std::move(root_); }

    bool Null() { return skip(); }
    bool Bool(bool) { return skip(); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        double value = 0.0;
        switch (readNumber(std::string_view(text, length), value)) {
        case NumberKind::Value:
            if (depth_ > 0 && !top().isArray) {
                members_[memberCount_ - 1].value = DataMap::Stored::number(value);
                return true;
            }
            return add(DataValue::createDouble(value));
        case NumberKind::Nothing:
            return skip();
        case NumberKind::Invalid:
            break;
        }
        return false;
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        std::string_view kept =
            mayHoldNul_ ? upToNul(text, length) : std::string_view(text, length);
        if (!mayBorrow_) {
            return add(DataValue::createText(kept));
        }
        if (depth_ > 0 && !top().isArray && kept.size() < DataMap::Stored::kMaxInlineText) {
            members_[memberCount_ - 1].value = DataMap::Stored::text(buffer_, kept);
            top().readsBuffer = true;
            return true;
        }
        ++borrowed_;
        return add(DataValue::createBorrowedText(buffer_, kept));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        if (members_.size() == memberCount_) {
            members_.emplace_back();
        }
        Member& member = members_[memberCount_++];
        member.key = std::string_view(text, length);
        // A large object's keys are hashed now, while they are in the nearest cache; the first
        // few are hashed when the object ends, if it turns out to be large.
        bool large = memberCount_ - top().first > DataMap::kIndexThreshold;
        member.hash = large ? DataMap::hashOf(member.key) : 0;
        if (mayBorrow_ && length > DataMap::Key::kInlineBytes) {
            top().readsBuffer = true; // the map keeps the key as its place in the buffer
        }
        return true;
    }
    bool StartObject() { return enter(false); }
    bool EndObject(rapidjson::SizeType)
    {
        size_t first = top().first;
        bool readsBuffer = top().readsBuffer;
        leave();
        DataModel* model = nullptr;
        DataValuePtr value;
        if (depth_ == 0) {
            root_ = DataModel::create();
            model = root_.get();
        } else {
            value = DataValue::createWithNewModel(model);
        }
        model->setValues(members_.data() + first, members_.data() + memberCount_,
                         readsBuffer ? &buffer_ : nullptr);
        borrowed_ += readsBuffer ? 1 : 0; // the model's map holds the buffer once for all of them
        memberCount_ = first;
        return depth_ == 0 || add(std::move(value));
    }
    bool StartArray() { return enter(true); }
    bool EndArray(rapidjson::SizeType)
    {
        auto first = elements_.begin() + static_cast<long>(top().first);
        DataArray array(std::make_move_iterator(first), std::make_move_iterator(elements_.end()));
        elements_.erase(first, elements_.end());
        leave();
        if (depth_ == 0) {
            return true; // a root array: callers only want objects
        }
        return add(DataValue::createArray(std::move(array)));
    }

  private:
    using Frame = ReaderFrame;
    // A member's value is null while it is being read, and when it maps to nothing.
    using Member = DataMap::Pending;

    // The innermost open container's frame is kept in the builder itself (top()), the
    // enclosing ones on the frame stack, so the handlers of its members reach it directly.
    bool enter(bool isArray)
    {
        if (depth_ >= DataSerializer::kMaxDepth) {
            return false; // ends the parse with an error: too deep to be a document of ours
        }
        if (frames_.size() == static_cast<size_t>(depth_)) {
            frames_.emplace_back();
        }
        frames_[static_cast<size_t>(depth_)] = open_;
        ++depth_;
        open_.isArray = isArray;
        open_.readsBuffer = false;
        open_.first = isArray ? elements_.size() : memberCount_;
        return true;
    }

    void leave()
    {
        --depth_;
        open_ = frames_[static_cast<size_t>(depth_)];
    }
    Frame& top() { return open_; }

    bool add(DataValuePtr value)
    {
        if (depth_ == 0) {
            return true; // a scalar root
        }
        if (top().isArray) {
            elements_.push_back(std::move(value));
        } else {
            members_[memberCount_ - 1].value = std::move(value);
        }
        return true;
    }

    // A value that maps to nothing: an object member is dropped with its name.
    bool skip()
    {
        if (depth_ > 0 && !top().isArray) {
            members_[memberCount_ - 1].value.reset();
        }
        return true;
    }

    std::vector<Frame>& frames_; // the frames of the containers around the innermost one
    Frame open_;                 // the innermost open container's (when depth_ > 0)
    DataArray& elements_;
    std::vector<Member>& members_; // [0, memberCount_) are in use
    size_t memberCount_ = 0;
    const TextBuffer& buffer_;
    bool mayBorrow_; // texts point into the buffer (they hold 32-bit offsets)
    uint64_t borrowed_ = 0;
    bool mayHoldNul_ = true;
    DataModelPtr root_;
    int depth_ = 0;
};

// A finite double as the shortest decimal text that reads back to the same double, laid out
// the way rapidjson lays numbers out (5.0, 0.25, 1e21, 1.5e-7, -0.0). rapidjson's own digit
// generator is not always the shortest, so the digits come from std::to_chars (FloatChars).
size_t formatDouble(double value, char* out)
{
    char* start = out;
    if (std::signbit(value)) {
        *out++ = '-';
        value = -value;
    }
    if (value == 0.0) {
        std::memcpy(out, "0.0", 3);
        return static_cast<size_t>(out + 3 - start);
    }
    char scientific[40]; // d.ddddde-XXX
    char* end = FloatChars::toScientific(scientific, scientific + sizeof scientific, value).ptr;
    char* exponentMark = std::find(scientific, end, 'e');
    int exponent = 0;
    std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), end, exponent);
    int length = 0;
    for (char* p = scientific; p != exponentMark; ++p) {
        if (*p != '.') {
            out[length++] = *p;
        }
    }
    char* last = rapidjson::internal::Prettify(out, length, exponent - (length - 1), 324);
    return static_cast<size_t>(last - start);
}

// Writes a finite double in our formatting as a raw number token.
template <typename Writer> void writeDouble(Writer& writer, double value)
{
    char text[64];
    size_t length = formatDouble(value, text);
    writer.RawValue(text, length, rapidjson::kNumberType);
}

bool isFiniteDouble(const DataValue& value)
{
    return !value.isDouble() || std::isfinite(value.doubleValue());
}

// Whether a value inside a container with `depth` containers around it is written: it needs a
// JSON form, and a nested container must stay within the depth the reader accepts.
bool isWritableAt(const DataValuePtr& value, int depth)
{
    if (!DataSerializer::isSerializedValue(value)) {
        return false;
    }
    bool container = value->isArray() || value->isModel();
    return !container || depth + 2 <= DataSerializer::kMaxDepth;
}

template <typename Writer>
void writeValue(Writer& writer, const DataValue& value, int depth,
                DataSerializer::LeaveOut leaveOut);

template <typename Writer>
void writeModel(Writer& writer, const DataModel& model, int depth,
                DataSerializer::LeaveOut leaveOut)
{
    writer.StartObject();
    model.forEachStored([&](std::string_view key, DataMap::Found found) {
        if (leaveOut && leaveOut(key)) {
            return;
        }
        const DataMap::Stored& stored = found.stored();
        if (stored.isInline()) { // a whole number or a text: always written
            writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            if (stored.isInlineNumber()) {
                writeDouble(writer, stored.inlineNumber());
            } else {
                std::string_view text = found.inlineText();
                writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            }
            return;
        }
        const DataValuePtr& value = found.value();
        if (!isWritableAt(value, depth)) {
            return;
        }
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writeValue(writer, *value, depth + 1, leaveOut);
    });
    writer.EndObject();
}

template <typename Writer>
void writeArray(Writer& writer, const DataArray& array, int depth,
                DataSerializer::LeaveOut leaveOut)
{
    writer.StartArray();
    for (const DataValuePtr& element : array) {
        if (!isWritableAt(element, depth)) {
            continue;
        }
        writeValue(writer, *element, depth + 1, leaveOut);
    }
    writer.EndArray();
}

// depth counts the containers around the value; callers have checked that it is writable.
template <typename Writer>
void writeValue(Writer& writer, const DataValue& value, int depth,
                DataSerializer::LeaveOut leaveOut)
{
    switch (value.kind()) {
    case DataValue::Kind::Integer:
        writer.Int(value.intValue());
        break;
    case DataValue::Kind::Double:
        writeDouble(writer, value.doubleValue());
        break;
    case DataValue::Kind::String: {
        std::string_view text = value.stringView();
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        break;
    }
    case DataValue::Kind::Array:
        writeArray(writer, value.arrayValue(), depth, leaveOut);
        break;
    case DataValue::Kind::Model:
        writeModel(writer, *value.modelValue(), depth, leaveOut);
        break;
    case DataValue::Kind::Object:
        break;
    }
}

template <typename Write> std::string writeText(bool pretty, Write&& write)
{
    rapidjson::StringBuffer buffer;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 4);
        write(writer);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        write(writer);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

DataModelPtr DataSerializer::parseJson(const std::string& text)
{
    bool mayHoldNul = false;
    TextBufferPtr buffer = text.empty() ? nullptr : copyForReading(text, mayHoldNul);
    if (!buffer) {
        return nullptr;
    }
    buffer->takeReaderShare(); // the copy is read and decoded in place
    thread_local ReaderStacks kept;
    ReaderStacks own;
    ReaderStacks& stacks = kept.inUse ? own : kept;
    stacks.inUse = true;
    struct Release
    {
        ReaderStacks& stacks;
        ~Release() { stacks.inUse = false; }
    } release{stacks};
    ModelBuilder builder(stacks, *buffer, mayHoldNul);
    builder.reserveFor(text.size());
    rapidjson::Reader reader;
    rapidjson::InsituStringStream stream(buffer->data());
    bool read = !reader.Parse<kParseFlags>(stream, builder).IsError();
    buffer->settle(builder.borrowedTexts());
    return read ? builder.takeRoot() : nullptr;
}

DataModelPtr DataSerializer::parseJsonFromFile(const std::string& path)
{
    std::string text = FileUtil::getInstance().getStringFromFile(path);
    return text.empty() ? nullptr : parseJson(text);
}

std::string DataSerializer::serialize(const DataModel& model, bool pretty, LeaveOut leaveOut)
{
    return writeText(pretty, [&](auto& writer) { writeModel(writer, model, 0, leaveOut); });
}

std::string DataSerializer::serializeValue(const DataValuePtr& value, bool pretty)
{
    if (!isSerializedValue(value)) {
        return std::string();
    }
    return writeText(pretty, [&](auto& writer) { writeValue(writer, *value, 0, nullptr); });
}

DataModelPtr DataSerializer::parseObject(const rapidjson::Value& object, int depth)
{
    if (!object.IsObject() || depth >= kMaxDepth) {
        return nullptr;
    }
    DataModelPtr model = DataModel::create();
    for (const auto& member : object.GetObject()) {
        if (DataValuePtr value = parseValue(member.value, depth + 1)) {
            std::string name(member.name.GetString(), member.name.GetStringLength());
            model->setValue(std::move(value), name);
        }
    }
    return model;
}

DataValuePtr DataSerializer::parseArray(const rapidjson::Value& array, int depth)
{
    if (!array.IsArray() || depth >= kMaxDepth) {
        return nullptr;
    }
    DataArray elements;
    elements.reserve(array.Size());
    for (const auto& element : array.GetArray()) {
        if (DataValuePtr value = parseValue(element, depth + 1)) {
            elements.push_back(std::move(value));
        }
    }
    return DataValue::createArray(std::move(elements));
}

DataValuePtr DataSerializer::parseValue(const rapidjson::Value& value, int depth)
{
    switch (value.GetType()) {
    case rapidjson::kObjectType: {
        DataModelPtr model = parseObject(value, depth);
        return model ? DataValue::createModel(std::move(model)) : nullptr;
    }
    case rapidjson::kArrayType:
        return parseArray(value, depth);
    case rapidjson::kStringType:
        return DataValue::createText(upToNul(value.GetString(), value.GetStringLength()));
    case rapidjson::kNumberType:
        if (value.IsUint64() && !value.IsInt64()) {
            return nullptr; // 2^63 to 2^64-1 maps to nothing
        }
        return DataValue::createDouble(value.GetDouble());
    default:
        return nullptr; // true, false, null
    }
}

bool DataSerializer::isSerializedValue(const DataValuePtr& value)
{
    return value && value->kind() != DataValue::Kind::Object && isFiniteDouble(*value);
}
