#pragma once
// Reads one content or schema file into a rapidjson document without recursion, so that no
// text, however deeply it nests, can exhaust the stack of the compiler. Objects and lists may
// nest kMaxDepth levels (the shipped files use seven); deeper text is refused with the line
// where the limit was passed, as is text that is not JSON.
#include <rapidjson/document.h>

#include <string>

class ContentJsonParser
{
  public:
    static constexpr int kMaxDepth = 64;

    // Parses text into document. False when the text is not JSON or nests too deep; then line
    // (1-based) and message say where and what.
    static bool parse(const std::string& text, rapidjson::Document& document, int& line,
                      std::string& message);

    // The line of a byte offset into text.
    static int lineOfOffset(const std::string& text, size_t offset);
};
