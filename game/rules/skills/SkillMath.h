#pragma once
// Number helpers shared by the skill rules: conversions that truncate toward zero like a C
// cast but never overflow (out-of-range values clamp to the 32-bit range, NaN gives 0), and
// "%.0f"-style formatting.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

class SkillMath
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

    // The number printed with a printf format holding one floating-point conversion.
    static std::string format(const char* pattern, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, pattern, value);
        return text;
    }

    static std::string formatInt(int value) { return std::to_string(value); }
};
