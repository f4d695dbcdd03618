#pragma once
// The effect fields of one item record ("mainEffect", "mainValue", "subEffect", "subValue",
// "extra1Effect" ... "extra3Value"), found in one walk of the record. The stat rules ask an
// item several questions on every call; each answer here reads the value as it stands in the
// record (a missing field counts as 0), exactly as a look-up by name would.
//
// Holds pointers into the record: use it only while the record is alive and unchanged.
#include "game/data/DataModel.h"
#include "game/rules/FieldValue.h"
#include "game/rules/RuleMath.h"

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
    // read(item).statValue(id), reading only the main and sub fields (0 for a null item).
    static int statValueOf(const DataModel* item, int id);

    int mainEffect() const { return asInt(fields_[0]); }
    int subEffect() const { return asInt(fields_[2]); }

    // The main value (whole part) when the main effect is id, plus the sub value when the sub
    // effect is id, added in single precision and truncated (values beyond the 32-bit range,
    // as an edited save may hold, clamp to it; not a number gives 0).
    int statValue(int id) const
    {
        return statValue({fields_[0], fields_[1], fields_[2], fields_[3]}, id);
    }
    // Σ of the extra values whose effect is id (single precision, slots 1 to 3), plus the sub
    // value when the sub effect is id.
    float effectValue(int id) const { return effectValuePair(id, id).first; }
    // effectValue for two ids at once.
    std::pair<float, float> effectValuePair(int first, int second) const
    {
        std::pair<float, float> sums{0.0f, 0.0f};
        for (size_t extra = 4; extra < kFieldCount; extra += 2) {
            addIfEffect(extra, first, second, sums);
        }
        addIfEffect(2, first, second, sums);
        return sums;
    }

  private:
    // The main effect and value, the sub effect and value, then extras 1 to 3 (effect, value).
    static constexpr size_t kFieldCount = 10;

    // Fields left unset: a character's list of item effects makes room for seven items and
    // reads each into its place (the battle reads them every frame, so nothing is cleared or
    // copied twice). Everything else starts from read().
    friend class EquippedEffects;
    ItemEffects() = default;
    // Sets every field from item (all missing for a null item).
    void readFrom(const DataModel* item);

    static int asInt(const DataValuePtr* value) { return FieldValue::toInt(value); }
    static double asDouble(const DataValuePtr* value) { return FieldValue::toDouble(value); }

    // statValue over the main effect and value, the sub effect and value (null when missing).
    static int statValue(const std::array<const DataValuePtr*, 4>& main, int id)
    {
        int value = asInt(main[0]) == id ? RuleMath::truncate(asDouble(main[1])) : 0;
        if (asInt(main[2]) == id) {
            value = RuleMath::truncate(static_cast<float>(value) +
                                       static_cast<float>(asDouble(main[3])));
        }
        return value;
    }

    // Adds the value at index e + 1 to the sums whose id is the effect at index e.
    void addIfEffect(size_t e, int first, int second, std::pair<float, float>& sums) const
    {
        int effect = asInt(fields_[e]);
        if (effect == first || effect == second) {
            float value = static_cast<float>(asDouble(fields_[e + 1]));
            if (effect == first) {
                sums.first += value;
            }
            if (effect == second) {
                sums.second += value;
            }
        }
    }

    std::array<const DataValuePtr*, kFieldCount> fields_;
};
