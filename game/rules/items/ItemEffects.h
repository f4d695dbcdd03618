#pragma once
// The effect fields of one item record ("mainEffect", "mainValue", "subEffect", "subValue",
// "extra1Effect" ... "extra3Value"), found in one walk of the record. The stat rules ask an
// item several questions on every call; each answer here reads the value as it stands in the
// record (a missing field counts as 0), exactly as a look-up by name would.
//
// Holds pointers into the record: use it only while the record is alive and unchanged.
#include "game/data/DataModel.h"

#include <array>
#include <cstddef>
#include <utility>

class ItemEffects
{
  public:
    // The effect numbers of the main stats an item adds to.
    static constexpr int kAttack = 1;
    static constexpr int kArmor = 2;
    static constexpr int kSpeed = 3;
    static constexpr int kHP = 4;

    // The fields of item; all missing for a null item.
    static ItemEffects read(const DataModel* item);

    int mainEffect() const { return asInt(fields_[0]); }
    int subEffect() const { return asInt(fields_[2]); }

    // The main value (whole part) when the main effect is id, plus the sub value when the sub
    // effect is id, added in single precision and truncated.
    int statValue(int id) const;
    // Σ of the extra values whose effect is id (single precision, slots 1 to 3), plus the sub
    // value when the sub effect is id.
    float effectValue(int id) const;
    // effectValue for two ids at once.
    std::pair<float, float> effectValuePair(int first, int second) const;

  private:
    // The main effect and value, the sub effect and value, then extras 1 to 3 (effect, value).
    static constexpr size_t kFieldCount = 10;

    static int asInt(const DataValuePtr* value) { return value ? (*value)->toInt(0) : 0; }
    static double asDouble(const DataValuePtr* value)
    {
        return value ? (*value)->toDouble(0.0) : 0.0;
    }

    std::array<const DataValuePtr*, kFieldCount> fields_{};
};
