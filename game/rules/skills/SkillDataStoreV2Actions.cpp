// The action list of one skill use and the minions that summon actions create.
#include "game/rules/skills/SkillDataStoreV2.h"

#include "engine/base/Random.h"
#include "game/rules/characters/CharacterDataStore.h"

#include <algorithm>

std::vector<DataModelPtr> SkillDataStoreV2::getBattleActionList(const DataModelPtr& hero,
                                                                const DataModelPtr& skill)
{
    std::vector<DataModelPtr> actions;
    if (!skill) {
        return actions;
    }
    std::vector<DataModelPtr> distinct{skill};
    for (DataModelPtr& sub : getSubSkillList(hero, skill)) {
        distinct.push_back(std::move(sub));
    }
    // A record without a count still acts once: an empty action list would leave the user
    // stepping forward without doing anything.
    // ... and never more than kMaxActionCount: a count from a typo must not exhaust memory.
    int count = std::clamp(getActionCount(hero, skill), 1, kMaxActionCount);
    for (const DataModelPtr& action : distinct) {
        actions.insert(actions.end(), static_cast<size_t>(count), action);
    }

    int effect = skill->getInt("effect");
    if (hero && skill->getInt("type") == kTypePrimary && (effect == 0 || effect == 7)) {
        for (const DataModelPtr& chase : CharacterDataStore::getChaseAttack(hero)) {
            actions.push_back(chase);
        }
    }
    return actions;
}

DataModelPtr SkillDataStoreV2::getSamonMinion(const DataModelPtr& hero, const DataModelPtr& skill)
{
    if (!skill) {
        return nullptr;
    }
    std::string enemyId = skill->getString("samon_enemy");
    if (enemyId.empty()) {
        return nullptr;
    }
    int level = std::max(1, skill->getInt("samon_level"));
    if (hero) {
        level += CharacterDataStore::getSamonMastaryValue(hero, skill);
    }
    int low = level >= 100 ? 95 : std::max(1, level - 4);
    int high = level >= 100 ? 99 : level;
    int drawn = Random::getInstance().nextInt(low, high);
    DataModelPtr minion = CharacterDataStore::createMinion(enemyId, drawn);
    if (minion) {
        minion->setInt(hero ? hero->getInt("uid") : 0, "owner_uid");
    }
    return minion;
}
