#include "game/rules/skills/PassiveSkills.h"

#include "game/rules/skills/SkillDataStoreV2.h"

#include <string>

PassiveSkills PassiveSkills::of(const DataModel* hero)
{
    if (!hero) {
        return {};
    }
    const DataValuePtr* slots = hero->find("skill", true);
    const DataValuePtr* cls = hero->find("class", true);
    return of(slots ? (*slots)->modelValue().get() : nullptr, cls ? cls->get() : nullptr);
}

PassiveSkills PassiveSkills::of(const DataModel* slots, const DataValue* cls)
{
    if (!slots) {
        return {};
    }
    // A class stored as a number reads as its text, the way getString would read it.
    if (cls && !cls->isString()) {
        return of(slots, std::string_view(cls->toString("")));
    }
    return of(slots, cls ? std::string_view(cls->stringValue()) : std::string_view());
}

PassiveSkills PassiveSkills::of(const DataModel* slots, std::string_view cls)
{
    PassiveSkills passives;
    if (!slots) {
        return passives;
    }
    static constexpr RecordFields<2>::Names kSlots = {"passive_0", "passive_1"};
    RecordFields<2> ids(slots, kSlots);
    const DataModel* classMap = nullptr;
    bool mapResolved = false;
    std::string converted;
    for (size_t slot = 0; slot < kSlots.size(); ++slot) {
        const DataValuePtr* value = ids.get(slot);
        if (!value) {
            continue;
        }
        // Slot ids are text; anything else is read as text the way getString would.
        std::string_view id;
        if ((*value)->isString()) {
            id = (*value)->stringValue();
        } else {
            converted = (*value)->toString("");
            id = converted;
        }
        if (id.empty()) {
            continue;
        }
        if (!mapResolved) {
            classMap = SkillDataStoreV2::getClassSkillMap(cls);
            mapResolved = true;
        }
        passives.add(classMap, id);
    }
    return passives;
}

void PassiveSkills::add(const DataModel* classMap, std::string_view id)
{
    static constexpr Fields::Names kFieldNames = {"effect", "value_type", "value", "id"};
    if (!classMap) {
        return;
    }
    // The record keyed by the id is the answer when its "id" agrees (as findSkillRecord
    // decides), and the walk that reads its fields reads the "id" too.
    const DataValuePtr* keyed = classMap->find(id, true);
    if (keyed && (*keyed)->isModel()) {
        Fields fields((*keyed)->modelValue().get(), kFieldNames);
        if (SkillDataStoreV2::idMatches(fields.get(kId), id)) {
            records_[count_] = &(*keyed)->modelValue();
            fields_[count_++] = fields;
            return;
        }
    }
    if (const DataModelPtr* record = SkillDataStoreV2::findSkillRecord(classMap, id)) {
        records_[count_] = record;
        fields_[count_++] = Fields(record->get(), kFieldNames);
    }
}

std::vector<DataModelPtr> PassiveSkills::toList() const
{
    std::vector<DataModelPtr> list;
    list.reserve(count_);
    for (size_t i = 0; i < count_; ++i) {
        list.push_back(*records_[i]);
    }
    return list;
}
