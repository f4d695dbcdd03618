/*
 * Stateless helpers that build and return fresh strings or vectors, apart from the random pair,
 * which advance the shared generator. Replacement and splitting share one scan: find the next
 * match, copy what lies before it, and resume just past it. Number formatting works on the decimal
 * text, never on the value's arithmetic.
 */
#include "game/data/BaseUtility.h"

#include <ctime>

std::string BaseUtility::replace(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty pattern matches at every position without moving the scan forward, so the loop
    // below would never end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, at)) {
        out.append(text.substr(at, found - at));
        out.append(to);
        at = found + from.size();
    }
    out.append(text.substr(at));
    return out;
}

std::string BaseUtility::replaceNumber(std::string_view text, std::string_view from, int64_t number,
                                       bool comma)
{
    return replace(text, from, comma ? getCommaString(number) : std::to_string(number));
}

std::string BaseUtility::getCommaString(int64_t number)
{
    // Working on the text means the most negative int64_t needs no negation, which would overflow.
    std::string digits = std::to_string(number);
    size_t first = digits[0] == '-' ? 1 : 0;
    std::string out(digits.begin(), digits.begin() + static_cast<long>(first));
    for (size_t i = first; i < digits.size(); ++i) {
        // Counts digits from this one to the end: in 1234567, the 2 has six and the 5 has three,
        // so each gets a comma before it.
        size_t toTheRight = digits.size() - i;
        if (i > first && toTheRight % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

std::string BaseUtility::getFullWidthString(int64_t number)
{
    std::string out;
    for (char c : std::to_string(number)) {
        // U+FF10 + d is EF BC 90+d in UTF-8; U+FF0D is EF BC 8D.
        out += "\xEF\xBC";
        out += static_cast<char>(c == '-' ? 0x8D : 0x90 + (c - '0'));
    }
    return out;
}

std::vector<int> BaseUtility::convertUnixTime(int64_t seconds)
{
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local)) {
        return std::vector<int>(6, 0);
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::vector<std::string> BaseUtility::stringSplit(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    // Without this return, an empty match would keep the loop at the same place forever.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t at = 0;
    for (size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, at)) {
        pieces.emplace_back(text.substr(at, found - at));
        at = found + separator.size();
    }
    if (at < text.size()) {
        pieces.emplace_back(text.substr(at));
    }
    return pieces;
}

bool BaseUtility::randomChallenge(int chance, int range)
{
    // Chance 31 with range 100 succeeds on draws 1 to 30.
    return Random::getInstance().nextInt(1, range) < chance;
}

int BaseUtility::randomSelect(const std::vector<int>& weights, int total)
{
    // Returns before drawing, so a seeded sequence does not advance here.
    if (weights.size() < 2) {
        return 0;
    }
    int64_t draw = Random::getInstance().nextInt(0, total);
    int64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 30 and 70, a draw of 30 misses [0, 30) and lands in [30, 100), giving index
        // 1.
        if (sum <= draw && draw < sum + weights[i]) {
            return static_cast<int>(i);
        }
        sum += weights[i];
    }
    return 0;
}
