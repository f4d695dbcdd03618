#pragma once
// Number helpers shared by the rule classes: the truncation toward zero that every stat, reward
// and skill rule ends with, made safe for values a C cast would not survive (out-of-range values
// clamp to the 32-bit range, NaN gives 0), clamped sums, and number text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

class RuleMath
{
  public:
    static int32_t truncate(double value)
    {
        if (std::isnan(value)) {
            return 0;
        }
        if (value >= 2147483647.0) {
            return std::numeric_limits<int32_t>::max();
        }
        if (value <= -2147483648.0) {
            return std::numeric_limits<int32_t>::min();
        }
        return static_cast<int32_t>(value);
    }

    // a + b clamped to the 32-bit range (sums of stats never wrap around).
    static int32_t add(int64_t a, int64_t b)
    {
        int64_t sum = a + b;
        if (sum > std::numeric_limits<int32_t>::max()) {
            return std::numeric_limits<int32_t>::max();
        }
        if (sum < std::numeric_limits<int32_t>::min()) {
            return std::numeric_limits<int32_t>::min();
        }
        return static_cast<int32_t>(sum);
    }

    // The number printed with a printf format holding one floating-point conversion.
    static std::string format(const char* pattern, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, pattern, value);
        return text;
    }

    static std::string decimal(int value) { return std::to_string(value); }
};
