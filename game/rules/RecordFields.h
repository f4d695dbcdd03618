#pragma once
// The values of a few named keys of one record, found in one walk of its entries.
//
// A look-up by name searches a small record entry by entry, so reading three fields of a
// skill or buff record costs three searches; the stat rules read such fields on every call.
// One walk visits each entry once, and most keys are rejected by their length alone. Each
// field reads exactly as getInt / getDouble of its plain key would (a missing one gives 0).
//
// Holds pointers into the record: use it only while the record is alive and unchanged.
#include "game/data/DataModel.h"
#include "game/rules/FieldValue.h"
#include "game/data/KeyText.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

template <size_t N> class RecordFields
{
  public:
    using Names = std::array<std::string_view, N>;

    // No fields (all missing).
    RecordFields() = default;
    // The fields of record named by names (all missing for a null record).
    RecordFields(const DataModel* record, const Names& names)
    {
        if (!record) {
            return;
        }
        record->forEach(
            [&](const std::string& key, const DataValuePtr& value) { place(key, value, names); });
    }

    // The stored value of field i, or null.
    const DataValuePtr* get(size_t i) const { return values_[i]; }
    int getInt(size_t i) const { return FieldValue::toInt(values_[i]); }
    double getDouble(size_t i) const { return FieldValue::toDouble(values_[i]); }

  private:
    // Keeps value as the field whose name is key, if any.
    void place(const std::string& key, const DataValuePtr& value, const Names& names)
    {
        // Unrolled, the names of a constant list compare as constant lengths and words.
#pragma GCC unroll 8
        for (size_t i = 0; i < N; ++i) {
            if (KeyText::equals(key, names[i])) {
                values_[i] = &value;
                return;
            }
        }
    }

    std::array<const DataValuePtr*, N> values_{};
};
