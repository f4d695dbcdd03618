#pragma once
// A field found in a record walk, read as getInt / getDouble read it (0 when the field is
// missing). Stored numbers, nearly every field the stat rules read, are answered inline; the
// other kinds go through the value's own coercion.
#include "game/data/DataValue.h"
#include "game/rules/RuleMath.h"

#include <cstdint>

class FieldValue
{
  public:
    static int32_t toInt(const DataValuePtr* value)
    {
        if (!value) {
            return 0;
        }
        const DataValue& v = **value;
        if (v.isInt()) {
            return v.intValue();
        }
        // JSON numbers are stored as doubles: truncated toward zero and clamped to the 32-bit
        // range, as the value's own coercion does.
        return v.isDouble() ? RuleMath::truncate(v.doubleValue()) : v.toInt(0);
    }

    static double toDouble(const DataValuePtr* value)
    {
        if (!value) {
            return 0.0;
        }
        const DataValue& v = **value;
        if (v.isDouble()) {
            return v.doubleValue();
        }
        return v.isInt() ? v.intValue() : v.toDouble(0.0);
    }
};
