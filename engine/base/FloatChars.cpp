#include "engine/base/FloatChars.h"

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Whether the mantissa of a number text has a digit other than zero (so a zero result is an
// underflow, not the number zero).
bool hasNonZeroDigit(const char* first, const char* last)
{
    for (const char* p = first; p != last; ++p) {
        if (*p == 'e' || *p == 'E') {
            break;
        }
        if (*p >= '1' && *p <= '9') {
            return true;
        }
    }
    return false;
}

} // namespace

namespace FloatChars {

std::from_chars_result portableFromChars(const char* first, const char* last, double& value)
{
    double parsed = 0;
    fast_float::from_chars_result result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc()) {
        return {first, std::errc::invalid_argument};
    }
    // fast_float rounds overflow to infinity and underflow to zero without saying so; the
    // standard reports both and leaves value untouched.
    bool spelledInfinite = std::find_if(first, result.ptr, [](char c) {
                               return c == 'i' || c == 'I' || c == 'n' || c == 'N';
                           }) != result.ptr;
    if ((std::isinf(parsed) && !spelledInfinite) ||
        (parsed == 0 && hasNonZeroDigit(first, result.ptr))) {
        return {result.ptr, std::errc::result_out_of_range};
    }
    value = parsed;
    return {result.ptr, std::errc()};
}

std::to_chars_result portableToScientific(char* first, char* last, double value)
{
    // {fmt}'s default format is the shortest round trip, laid out as fixed or exponent
    // notation, whichever is shorter; its digits and decimal exponent are laid out anew.
    char shortest[64];
    char* end = fmt::format_to_n(shortest, sizeof shortest, "{}", value).out;
    std::string_view text(shortest, static_cast<size_t>(end - shortest));
    bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    size_t mark = text.find('e');
    std::string_view mantissa = text.substr(0, mark);
    int exponent = 0;
    if (mark != std::string_view::npos) {
        std::string_view digits = text.substr(mark + 1);
        bool down = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') {
            digits.remove_prefix(1);
        }
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        exponent = down ? -exponent : exponent;
    }
    // The digits without the point; the exponent of the first one.
    char digits[40] = {};
    int count = 0;
    size_t point = mantissa.find('.');
    int before = static_cast<int>(point == std::string_view::npos ? mantissa.size() : point);
    for (char c : mantissa) {
        if (c != '.') {
            digits[count++] = c;
        }
    }
    int leading = 0;
    while (leading < count - 1 && digits[leading] == '0') {
        ++leading;
    }
    exponent += before - 1 - leading;
    int used = count;
    while (used > leading + 1 && digits[used - 1] == '0') {
        --used;
    }
    char out[64];
    int length = 0;
    if (negative) {
        out[length++] = '-';
    }
    out[length++] = digits[leading];
    if (used > leading + 1) {
        out[length++] = '.';
        for (int i = leading + 1; i < used; ++i) {
            out[length++] = digits[i];
        }
    }
    length += std::snprintf(out + length, sizeof out - length, "e%c%02d", exponent < 0 ? '-' : '+',
                            std::abs(exponent));
    if (last - first < length) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, out, static_cast<size_t>(length));
    return {first + length, std::errc()};
}

} // namespace FloatChars
