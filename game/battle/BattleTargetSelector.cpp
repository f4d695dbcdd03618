/*
 * Turns an action record into the list of fighters it applies to. The target type picks the
 * branch; single picks go through addOne, while groups use addLiving or, for friends who may be
 * revived, a loop of their own. An empty list is a normal result, given for a missing actor or
 * record, an unknown type or a side with nobody to pick.
 */
#include "game/battle/BattleTargetSelector.h"

#include "game/rules/characters/CharUtil.h"
#include "game/rules/skills/SkillDataStoreV2.h"

namespace {

void addOne(std::vector<DataModelPtr>& targets, const std::vector<DataModelPtr>& side, int mode)
{
    // When the selection finds nobody, nothing is added, so callers never receive a null entry
    // from here.
    if (DataModelPtr one = CharUtil::getAliveSelect(side, mode)) {
        targets.push_back(std::move(one));
    }
}

void addLiving(std::vector<DataModelPtr>& targets, const std::vector<DataModelPtr>& side)
{
    for (const DataModelPtr& fighter : side) {
        if (fighter && !CharUtil::isDead(fighter)) {
            targets.push_back(fighter);
        }
    }
}

} // namespace

std::vector<DataModelPtr> BattleTargetSelector::select(const DataModelPtr& actor,
                                                       const DataModelPtr& record,
                                                       const std::vector<DataModelPtr>& friends,
                                                       const std::vector<DataModelPtr>& foes)
{
    std::vector<DataModelPtr> targets;
    if (!actor || !record) {
        return targets;
    }
    switch (SkillDataStoreV2::getTargetType(actor, record, true)) {
    case 0:
        addOne(targets, foes,
               record->getInt("attribute") == 2 ? CharUtil::kSelectMostWounded
                                                : CharUtil::kSelectRandom);
        break;
    case 1:
        addLiving(targets, foes);
        break;
    case 2:
        addOne(targets, friends,
               record->getInt("effect") == 1 ? CharUtil::kSelectMostWounded
                                             : CharUtil::kSelectRandom);
        break;
    case 3: {
        bool revive = SkillDataStoreV2::isResurrection(actor);
        for (const DataModelPtr& fighter : friends) {
            if (!fighter) {
                continue;
            }
            // A dead friend needs both conditions. For a living hero, a dead hero and a dead
            // fighter that is no play hero, the result is the first alone without resurrection and
            // the first two with it.
            if (!CharUtil::isDead(fighter) || (revive && CharUtil::isPlayHero(fighter))) {
                targets.push_back(fighter);
            }
        }
        break;
    }
    case 4:
        targets.push_back(actor);
        break;
    case 5:
        addLiving(targets, foes);
        addLiving(targets, friends);
        break;
    default:
        break;
    }
    return targets;
}
