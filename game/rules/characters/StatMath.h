#pragma once
// Number helpers of the character and stage rules: the truncation toward zero that every stat
// and reward rule ends with, made safe for values a C cast would not survive (out-of-range
// values clamp to the 32-bit range, NaN gives 0), and the decimal text of an integer.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

class StatMath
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

    static std::string decimal(int value) { return std::to_string(value); }
};
