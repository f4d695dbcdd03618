// The portable double conversions (the browser build's) against the standard library's: the
// same text, the same value, the same errors.
#include "engine/base/FloatChars.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

#if defined(__cpp_lib_to_chars)

// Without a precision, to_chars writes the fewest digits that read back as the same double, at
// most 24 characters. It adds no terminating zero, so the string is built from the returned end.
std::string standardScientific(double value)
{
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    return std::string(text, end);
}

std::string portableScientific(double value)
{
    char text[64];
    auto result = FloatChars::portableToScientific(text, text + sizeof text, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(text, result.ptr);
}

TEST(FloatCharsTest, WritesTheStandardsShortestScientificText)
{
    // Both zeros, the largest double, the smallest normal one and subnormals are covered.
    // 9007199254740993 is 2^53 + 1, which no double can hold, so it becomes 9007199254740992.
    const double cases[] = {0.0,     -0.0,    1.0,        -5.0,      0.25,        1e21,
                            1.5e-7,  100000., 123456789., 0.1,       1.0 / 3.0,   DBL_MAX,
                            DBL_MIN, 5e-324,  -2.5e-308,  9007199254740993.0, 1e100, 0.000123};
    for (double value : cases) {
        EXPECT_EQ(portableScientific(value), standardScientific(value)) << value;
    }
    // The fixed seed repeats the same values in every run. Raw bit patterns reach all exponents,
    // unlike evenly spread numbers; infinities and NaNs are skipped.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            ASSERT_EQ(portableScientific(value), standardScientific(value)) << bits;
        }
    }
}

TEST(FloatCharsTest, ReadsAsTheStandardDoes)
{
    struct Case
    {
        const char* text;
        size_t consumed;
        std::errc ec;
    };
    // 1e-345 and a value just under half the smallest subnormal both underflow to an error, while
    // a zero mantissa makes even a huge exponent harmless.
    const Case cases[] = {
        {"0.1", 3, std::errc()},
        {"-2.5e-3", 7, std::errc()},
        {"1e308", 5, std::errc()},
        {"4.9406564584124654e-324", 23, std::errc()},
        {"2.47032822920623272e-324", 24, std::errc::result_out_of_range},
        {"1e400", 5, std::errc::result_out_of_range},
        {"-1e400", 6, std::errc::result_out_of_range},
        {"0e999999", 8, std::errc()},
        {"0.000000000000000000000000000000000000000000001e-300", 52, std::errc::result_out_of_range},
        {"12abc", 2, std::errc()},
        {"abc", 0, std::errc::invalid_argument},
        {"", 0, std::errc::invalid_argument},
        {"9007199254740993", 16, std::errc()},
    };
    for (const Case& c : cases) {
        // On an error from_chars leaves its output alone, so both must still hold -7 then.
        double portable = -7, standard = -7;
        const char* last = c.text + std::strlen(c.text);
        auto mine = FloatChars::portableFromChars(c.text, last, portable);
        auto theirs = std::from_chars(c.text, last, standard);
        EXPECT_EQ(mine.ec, c.ec) << c.text;
        EXPECT_EQ(theirs.ec, c.ec) << c.text << " (the standard library)";
        if (c.ec != std::errc::invalid_argument) {
            EXPECT_EQ(mine.ptr - c.text, static_cast<long>(c.consumed)) << c.text;
        }
        // Comparing bytes also tells -0.0 from 0.0, which == would not.
        EXPECT_EQ(std::memcmp(&portable, &standard, sizeof portable), 0) << c.text;
    }
}

TEST(FloatCharsTest, RefusesTooShortRoom)
{
    // 0.125 is written as "1.25e-01", eight characters, twice the room given.
    char text[4];
    EXPECT_EQ(FloatChars::portableToScientific(text, text + sizeof text, 0.125).ec,
              std::errc::value_too_large);
}

#endif

} // namespace
