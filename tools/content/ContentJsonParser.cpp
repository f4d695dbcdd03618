/*
 * Reads the text twice: the first pass only follows the nesting and stops at the first fault, and
 * the second, run only when the first succeeds, builds the document. DepthGuard is the handler of
 * the first pass; when it refuses an object or list the reader stops, and the offset reached
 * becomes the reported line.
 */
#include "tools/content/ContentJsonParser.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>

namespace {

// Makes rapidjson keep its parsing state on the heap instead of recursing once per level; both
// passes need it.
constexpr unsigned kFlags = rapidjson::kParseIterativeFlag;

// Counts the open objects and lists while the reader walks the text; stops the walk when
// they pass the limit.
class DepthGuard : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthGuard>
{
  public:
    bool StartObject() { return open(); }
    bool StartArray() { return open(); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool tooDeep() const { return tooDeep_; }

  private:
    bool open()
    {
        // With a limit of 64 the 65th open level is refused. Returning false ends the parse as an
        // error, and the flag tells that stop from bad JSON.
        tooDeep_ = ++depth_ > ContentJsonParser::kMaxDepth;
        return !tooDeep_;
    }
    bool close()
    {
        --depth_;
        return true;
    }

    int depth_ = 0;
    bool tooDeep_ = false;
};

} // namespace

bool ContentJsonParser::parse(const std::string& text, rapidjson::Document& document, int& line,
                              std::string& message)
{
    // The same stream Document::Parse(text, length) reads, so both passes see the same bytes.
    rapidjson::MemoryStream memory(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    DepthGuard guard;
    rapidjson::Reader reader;
    if (!reader.Parse<kFlags>(stream, guard)) {
        line = lineOfOffset(text, reader.GetErrorOffset());
        message = guard.tooDeep() ? "objects and lists nest deeper than " +
                                        std::to_string(kMaxDepth) + " levels"
                                  : std::string("not valid JSON: ") +
                                        rapidjson::GetParseError_En(reader.GetParseErrorCode());
        // Whatever the document held before is dropped, so a failure leaves an empty object.
        document.SetObject();
        return false;
    }
    document.Parse<kFlags>(text.c_str(), text.size());
    if (document.HasParseError()) {
        line = lineOfOffset(text, document.GetErrorOffset());
        message = std::string("not valid JSON: ") +
                  rapidjson::GetParseError_En(document.GetParseError());
        document.SetObject();
        return false;
    }
    return true;
}

int ContentJsonParser::lineOfOffset(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    // With two newlines before the offset the result is 1 + 2 = 3.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}
