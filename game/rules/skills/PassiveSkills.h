#pragma once
// The records in a hero's two passive slots ("skill.passive_0", then "skill.passive_1"),
// resolved in the hero's class map of the master data, in slot order; a slot that is empty or
// whose id does not resolve is skipped.
//
// The stat rules ask for the passives on every call, so this reads them without copying a
// shared pointer or allocating: it holds pointers to the records stored in the master data.
// Use it only within one rule call, while the master data and the hero stay as they are.
#include "game/data/DataModel.h"
#include "game/rules/RecordFields.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

class PassiveSkills
{
  public:
    // The passives of the hero (none for a null hero or one without a "skill" map).
    static PassiveSkills of(const DataModel* hero);
    // The passives of a hero whose "skill" slot map and "class" value the caller has found
    // already (either may be null).
    static PassiveSkills of(const DataModel* slots, const DataValue* cls);
    // The passives named in the slot map, looked up in the class map of cls.
    static PassiveSkills of(const DataModel* slots, std::string_view cls);

    // The fields every passive query reads, found in one walk of each record as it is
    // resolved: "effect", "value_type", "value" and the "id" that confirms the record.
    using Fields = RecordFields<4>;
    static constexpr size_t kEffect = 0;
    static constexpr size_t kValueType = 1;
    static constexpr size_t kValue = 2;
    static constexpr size_t kId = 3;

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const DataModelPtr& operator[](size_t i) const { return *records_[i]; }
    const Fields& fields(size_t i) const { return fields_[i]; }

    // f(fields) for each passive record in slot order.
    template <typename F> void forEachFields(F&& f) const
    {
        for (size_t i = 0; i < count_; ++i) {
            f(fields_[i]);
        }
    }

    // The records as a list of shared records (for callers that keep them).
    std::vector<DataModelPtr> toList() const;

  private:
    // Adds the record with that id in the class map, when there is one.
    void add(const DataModel* classMap, std::string_view id);

    std::array<const DataModelPtr*, 2> records_{};
    std::array<Fields, 2> fields_{};
    size_t count_ = 0;
};
