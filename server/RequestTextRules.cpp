/*
 * Looks through a parsed JSON document for unacceptable texts and member names, and describes the
 * first problem met. problem() walks the values and hands each string to textProblem(), which
 * steps through it one code point at a time with sequenceLength(). An empty result means that
 * nothing was found; problem() puts in front of any other whether a text or a member name is at
 * fault.
 */
#include "server/RequestTextRules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool isControl(uint32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Decodes the UTF-8 sequence at text[at]; 0 when it is not a well-formed shortest one.
size_t sequenceLength(std::string_view text, size_t at, uint32_t& codePoint)
{
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(at);
    // 0x80 to 0xC1 cannot begin a sequence: they are continuation bytes, or leads that could
    // encode just code points below 0x80. From 0xF5 on the result would pass U+10FFFF.
    size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3
                                                    : lead < 0xF5     ? 4
                                                                      : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    // Drops the length bits of the lead. For 0xC3 0xA9 the length is 2, the mask 0x7F >> 2 = 0x1F
    // leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) {
        return 0; // an overlong form, or past the last code point
    }
    return length;
}

} // namespace

std::string RequestTextRules::textProblem(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        size_t length = sequenceLength(text, at, codePoint);
        if (length == 0) {
            return "is not valid UTF-8 (byte " + std::to_string(at) + ")";
        }
        // sequenceLength() lets the bytes ED A0 80 through as U+D800, so surrogates have to be
        // caught here.
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            return "holds a lone UTF-16 surrogate (byte " + std::to_string(at) + ")";
        }
        if (isControl(codePoint)) {
            return "holds a control character (byte " + std::to_string(at) + ")";
        }
        at += length;
    }
    return {};
}

std::string RequestTextRules::problem(const rapidjson::Value& root)
{
    // The explicit length keeps what follows an embedded NUL in view; a plain C string would end
    // there and hide the rest from the checks.
    auto view = [](const rapidjson::Value& text) {
        return std::string_view(text.GetString(), text.GetStringLength());
    };
    std::vector<const rapidjson::Value*> pending{&root};
    std::vector<std::string_view> names;
    while (!pending.empty()) {
        const rapidjson::Value& value = *pending.back();
        pending.pop_back();
        if (value.IsString()) {
            if (std::string why = textProblem(view(value)); !why.empty()) {
                return "a text " + why;
            }
        } else if (value.IsArray()) {
            for (const rapidjson::Value& item : value.GetArray()) {
                pending.push_back(&item);
            }
        } else if (value.IsObject()) {
            names.clear();
            for (const auto& member : value.GetObject()) {
                if (std::string why = textProblem(view(member.name)); !why.empty()) {
                    return "a member name " + why;
                }
                names.push_back(view(member.name));
                pending.push_back(&member.value);
            }
            // Sorting puts equal names side by side, so one pass over neighbours finds a repeat.
            // The names are views into the document, so nothing is copied.
            std::sort(names.begin(), names.end());
            auto twice = std::adjacent_find(names.begin(), names.end());
            if (twice != names.end()) {
                return "member \"" + std::string(*twice) + "\" is written twice";
            }
        }
    }
    return {};
}
