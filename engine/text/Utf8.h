#pragma once
// UTF-8 to code points and back. Malformed bytes decode as U+FFFD, one per bad byte, so broken
// text still shows (as replacement marks) instead of vanishing or crashing.
#include <cstdint>
#include <string>
#include <vector>

class Utf8
{
  public:
    static std::vector<uint32_t> decode(const std::string& text);
    static std::string encode(const std::vector<uint32_t>& codepoints);
    static void append(std::string& out, uint32_t codepoint);
    // The number of code points.
    static size_t length(const std::string& text) { return decode(text).size(); }
};
