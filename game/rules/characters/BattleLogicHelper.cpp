/*
 * Decides whether a buff takes hold and what it is worth, and applies one interval of regeneration
 * and poison to a character's "hp". The functions keep no state of their own: they work on the
 * records passed in, and CharacterDataStore supplies the maximum HP and the interval amounts.
 * Regeneration comes first, so poison is taken from HP already healed and capped.
 */
#include "game/rules/characters/BattleLogicHelper.h"

#include "game/data/BaseUtility.h"
#include "game/rules/RuleMath.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"

bool BattleLogicHelper::judgeBuff(const DataModelPtr& actor, const DataModelPtr& target,
                                  const DataModelPtr& buff)
{
    if (!buff) {
        return false;
    }
    float rate = static_cast<float>(buff->getDouble("success_rate"));
    if (rate == 0.0f) {
        return true;
    }
    if (buff->getInt("type") == 10 && CharUtil::isBoss(target)) {
        return false;
    }
    // The percentage becomes parts of 10000, which keeps two decimals: 12.5 gives 1250.
    return BaseUtility::randomChallenge(RuleMath::truncate(rate * 100.0f), 10000);
}

float BattleLogicHelper::getBuffValue(const DataModelPtr& c, const DataModelPtr& buff)
{
    if (!buff) {
        return 0.0f;
    }
    float value = static_cast<float>(buff->getDouble("value"));
    switch (buff->getInt("value_type")) {
    case 1:
        return value;
    case 2:
        return static_cast<float>(CharacterDataStore::getMaxHP(c) * (value / 100.0));
    default:
        return 0.0f;
    }
}

void BattleLogicHelper::updateTimeIntervalBuff(const DataModelPtr& c, float, const NumberView& view)
{
    if (!c) {
        return;
    }
    int regene = CharacterDataStore::getRegeneValue(c);
    if (regene > 0) {
        CharUtil::heal(c, regene);
        if (view) {
            view(regene, true);
        }
    }
    int poison = CharacterDataStore::getPoisonDamage(c);
    if (poison >= 1) {
        int hp = RuleMath::add(c->getInt("hp"), -static_cast<int64_t>(poison));
        // With 30 HP and 50 poison the sum is -20 and 1 is stored, while the view still shows 50.
        c->setInt(hp <= 0 ? 1 : hp, "hp");
        if (view) {
            view(poison, false);
        }
    }
}
