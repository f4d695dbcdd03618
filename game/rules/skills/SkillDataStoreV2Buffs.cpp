// Buffs that skills attach: the buff of an action and the side-wide buffs of passive skills.
#include "game/rules/skills/SkillDataStoreV2.h"

#include "game/rules/characters/BuffData.h"

DataModelPtr SkillDataStoreV2::createBuff(const DataModelPtr& c, const DataModelPtr& skill)
{
    if (!skill) {
        return nullptr;
    }
    double time = skill->getDouble("limit_time");
    // Only effect 2 passes the skill's "value" on; with another effect that number is not meant
    // for the buff, which gets 0.
    double value = skill->getInt("effect") == 2 ? skill->getDouble("value") : 0.0;
    DataModelPtr buff = BuffData::getBuffData(skill->getString("buff"), value, time);
    float successRate = static_cast<float>(skill->getDouble("success_rate"));
    // A rate of 0 or below is not written, so the buff keeps whatever getBuffData gave it.
    if (buff && successRate > 0.0f) {
        buff->setDouble(successRate, "success_rate");
    }
    return buff;
}

std::vector<DataModelPtr> SkillDataStoreV2::getPassiveBuff(const DataModelPtr& hero)
{
    std::vector<DataModelPtr> entries;
    for (const DataModelPtr& skill : getAllPassiveSkill(hero)) {
        // Unlike createBuff, this passes "value" whatever the skill's effect is, and a time of 0
        // instead of "limit_time".
        DataModelPtr buff =
            BuffData::getBuffData(skill->getString("buff"), skill->getDouble("value"), 0.0);
        if (!buff) {
            continue;
        }
        DataModelPtr entry = DataModel::create();
        entry->setData(buff, "buff");
        entry->setData(skill, "skill");
        entry->setData(hero, "owner");
        // The record's plain "target" is used, without the item widening of getTargetType.
        entry->setInt(skill->getInt("target"), "target");
        entries.push_back(std::move(entry));
    }
    return entries;
}
