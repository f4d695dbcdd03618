#pragma once
// What a request's JSON must be beyond its syntax, checked before any member is read, so that
// nothing a client sends can put a broken text into storage or into the ranking every player
// downloads:
// - every text, member names included, is UTF-8 in its shortest form, with no UTF-16
//   surrogate (a lone "\udfff" escape arrives as one) and no code point past U+10FFFF;
// - no text holds a control character (U+0000 to U+001F, U+007F to U+009F);
// - no object names a member twice ({"score":1,"score":9999999} is refused, not read as 1).
// The walk keeps its own stack, so a deeply nested document cannot exhaust the thread's.
#include <rapidjson/document.h>

#include <string>
#include <string_view>

class RequestTextRules
{
  public:
    // Empty when the document keeps the rules, else what is wrong, for the client.
    static std::string problem(const rapidjson::Value& root);
    // Empty when text keeps the rules for one text, else what is wrong with it.
    static std::string textProblem(std::string_view text);
};
