// Chances that equipment gives named skills: wider targets, double summons, resurrection.
#include "game/rules/skills/SkillDataStoreV2.h"

#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/RuleMath.h"

#include <algorithm>
#include <string_view>

namespace {

// Σ of an item effect over the equipped items, truncated to an integer after each item.
int getTruncatedItemSum(const DataModelPtr& c, int effect)
{
    int sum = 0;
    for (const DataModelPtr& item : CharacterDataStore::getEquipItemList(c)) {
        sum = RuleMath::truncate(sum + ItemDataStore::getItemEffectValue(item, effect));
    }
    return sum;
}

// True with a chance given in percent points. Anything above 100 % always wins; capping it
// keeps the scaled chance inside the integer range.
bool winPercentRoll(int percent)
{
    return BaseUtility::randomChallenge(std::min(percent, 101) * 100, 10000);
}

int getWidenEffect(const std::string& name)
{
    static constexpr std::pair<std::string_view, int> kWidening[] = {
        {"sk_throw_bomb", 73}, {"sk_mg_ice", 74}, {"sk_earth_g", 75}, {"sk_sol_shout_sub", 82}};
    for (const auto& [skillName, effect] : kWidening) {
        if (skillName == name) {
            return effect;
        }
    }
    return 0;
}

} // namespace

int SkillDataStoreV2::getTargetType(const DataModelPtr& c, const DataModelPtr& skill, bool widen)
{
    if (!skill) {
        return 0;
    }
    int target = skill->getInt("target");
    int effect = getWidenEffect(skill->getString("name"));
    if (!widen || !c || effect == 0) {
        return target;
    }
    int chance = getTruncatedItemSum(c, effect);
    if (chance > 0 && winPercentRoll(chance) && (target == 0 || target == 4)) {
        target = target == 0 ? 1 : 3;
    }
    return target;
}

int SkillDataStoreV2::getSamonCount(const DataModelPtr& hero, const DataModelPtr& skill)
{
    if (!hero || !skill || skill->getString("name") != "sk_bbone") {
        return 1;
    }
    int chance = getTruncatedItemSum(hero, 76);
    return chance > 0 && winPercentRoll(chance) ? 2 : 1;
}

bool SkillDataStoreV2::isResurrection(const DataModelPtr& hero)
{
    return hero && getTruncatedItemSum(hero, 84) > 0;
}
