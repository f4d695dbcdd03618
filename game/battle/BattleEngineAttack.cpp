// One hit: base damage with the critical roll, the damage computation, the buffs a hit may
// apply, drain, the presentation hand-off with death handling, and the on-kill effects.
//
// The order of random draws is part of the game (a seed replays a battle): critical roll,
// skill value (its own draws, if any), element, barrier, guard roll, damage roll, buff rolls
// (the action's buff, then the weapon's); then, on the timeline, the damage number's jump and
// the shake's angle, and the fall of a killed fighter.
#include "game/battle/BattleEngine.h"

#include "engine/base/Random.h"
#include "game/battle/BattleHost.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleTimings.h"
#include "game/data/BaseUtility.h"
#include "game/rules/characters/BattleLogicHelper.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"

#include <algorithm>
#include <cstdint>

namespace {

// Settles a hit's numbers at once and leaves its display to a timeline. performV2Attack gets the
// base value, lets commitAttackV2 lower the defender's HP, adds buffs and passes the outcome to
// playDamageEffect, which schedules effect, number and shake. Drain and on-kill effects follow in
// the same call, before later timeline steps have run. HP in the fighter records is the shared
// state: each stage reads what the one before wrote, so the order of calls matters. Summoned
// minions are only queued here, and healing skills share showHeal with drain.
constexpr int kDeathBuff = 10;
constexpr int kEffectDrain = 7;
constexpr int kEffectSummonOnKill = 4;
constexpr int kPassiveHealOnKill = 20;
constexpr int kEffectDeathBuff = 15;
constexpr int kEffectDefaultHit = 30;
constexpr int kEffectHeavyHit = 42;
constexpr int kEffectHugeHit = 43;
constexpr int kNumberDamage = 0;
constexpr int kNumberHeal = 1;
constexpr int kNumberCritical = 2;
constexpr int kNumberResisted = 3;

// A plain hit: a primary-type record that is not a chase attack.
bool isPlainHit(const DataModelPtr& record)
{
    return record->getInt("type") == 0 && !SkillDataStoreV2::isChaseAttack(record);
}

float drawJumpX()
{
    // One draw per call, spread evenly around zero: a draw of 0.5 gives no sideways jump, a draw
    // of 0 gives -30.
    return static_cast<float>(-30.0 + 60.0 * Random::getInstance().nextReal());
}

} // namespace

void BattleEngine::performV2Attack(const DataModelPtr& attacker, const DataModelPtr& defender,
                                  const DataModelPtr& record, std::function<void()> done)
{
    int effect = record->getInt("effect");
    bool critical = CharacterDataStore::judgeCritical(attacker);
    float rate = critical ? CharacterDataStore::getCriticalDamageRate(attacker) : 1.0f;
    // The product is cut, not rounded: a skill value of 101 at rate 1.5 gives 151.
    int base =
        static_cast<int>(static_cast<float>(SkillDataStoreV2::getSkillValue(attacker, record)) *
                         rate);
    AttackResult result = commitAttackV2(attacker, defender, record, base);
    // commitAttackV2 knows nothing of the critical roll, which is already inside base, so the flag
    // is filled in here.
    result.critical = critical;
    // -1 stands for "the record names no effect"; the size of the damage then decides further
    // down.
    int damageEffect = record->getInt("damage_effect", -1);

    // A hit that took no HP applies nothing, not even the weapon's buff.
    if (result.damage > 0) {
        if (DataModelPtr buff = SkillDataStoreV2::createBuff(attacker, record)) {
            int type = buff->getInt("type");
            // The death buff is never stored on the defender. If its roll succeeds, HP drops to 0
            // here, before playDamageEffect and the on-kill check read it, while result.damage
            // keeps the rolled number.
            if (type == kDeathBuff) {
                if (BattleLogicHelper::judgeBuff(attacker, defender, buff)) {
                    defender->setInt(0, "hp");
                    damageEffect = kEffectDeathBuff;
                }
            } else if (BattleLogicHelper::judgeBuff(attacker, defender, buff)) {
                CharUtil::addBuff(defender, type, buff);
            }
        }
        // Wider than isPlainHit: a chase attack of type 0 can pass on the weapon's buff too. This
        // roll must stay after the action's own buff roll to keep the draw order.
        if (record->getInt("type") == 0) {
            DataModelPtr weaponBuff = CharacterDataStore::getPrimaryAttackBuff(attacker);
            if (weaponBuff && BattleLogicHelper::judgeBuff(attacker, defender, weaponBuff)) {
                CharUtil::addBuff(defender, weaponBuff->getInt("type"), weaponBuff);
            }
        }
    }
    std::string playSound = SkillDataStoreV2::getPlaySE(record);
    std::string damageSound = SkillDataStoreV2::getDamageSE(record);
    // Both limits are exclusive: 3000 is still a heavy hit, 3001 a huge one. At 1000 or less the
    // value stays -1 and playDamageEffect falls back to kEffectDefaultHit.
    if (damageEffect == -1) {
        if (result.damage > 3000) {
            damageEffect = kEffectHugeHit;
        } else if (result.damage > 1000) {
            damageEffect = kEffectHeavyHit;
        }
    }
    playDamageEffect(attacker, defender, result, damageEffect, critical, playSound, damageSound,
                     std::move(done));

    // Drain works on the rolled damage, even beyond the HP the defender had left.
    if (isPlainHit(record) || effect == kEffectDrain) {
        // Both sources add up as percentages: a rate of 10 with a sub_value of 20 returns 30
        // percent, so 250 damage heals 75. The cut to int means small hits may return nothing: 9
        // damage at 10 percent is 0.9, hence 0.
        double percent = CharacterDataStore::getDrainRate(attacker);
        if (effect == kEffectDrain) {
            percent += record->getDouble("sub_value");
        }
        int amount = static_cast<int>(result.damage * (percent / 100.0));
        if (amount > 0) {
            // Only the display depends on a view; the HP is added right away either way, without
            // waiting for the number to appear.
            if (hasView(attacker)) {
                showHeal(attacker, amount, true, nullptr);
            }
            CharUtil::heal(attacker, amount);
        }
    }
    if (defender->getInt("hp") < 1) {
        performExecSkill(attacker, defender, record);
    }
}

AttackResult BattleEngine::commitAttackV2(const DataModelPtr& attacker, const DataModelPtr& defender,
                                         const DataModelPtr& record, int base)
{
    AttackResult result;
    // 64 bits leave room for the upper end of the damage band, which can exceed the int range of
    // base.
    int64_t d = base;
    int armor = CharacterDataStore::getArmor(defender);

    float resist = CharacterDataStore::getResistElement(defender, record->getInt("elements"));
    if (resist > 0.0f) {
        // The cap keeps the damage from turning negative. With 25 resistance, 200 becomes 150;
        // zero or negative resistance changes nothing. The capped value is also what
        // playDamageEffect uses to pick the number's style.
        resist = std::min(resist, 100.0f);
        double dd = static_cast<double>(d);
        d = static_cast<int64_t>(dd - dd * (static_cast<double>(resist) / 100.0));
        result.resist = resist;
    }

    // A barrier charge swallows the whole hit; a count below 1 leaves the buff but no longer
    // absorbs.
    bool absorbed = false;
    DataModelPtr buffs = defender->getData("buff");
    DataModelPtr barrier = buffs ? buffs->getData("0") : nullptr;
    // The charge is spent before guard and armour are looked at. An absorbed hit keeps d at 0 and
    // skips the damage draw below, so its sequence of draws is shorter.
    if (barrier && barrier->getInt("count") >= 1) {
        barrier->setInt(barrier->getInt("count") - 1, "count");
        absorbed = true;
        d = 0;
    }

    // The guard is rolled even for an absorbed hit (the roll is part of the sequence).
    float guardRate = CharacterDataStore::getGuardRate(defender);
    // The rate is a percentage taken to hundredths: 12.5 is passed as 1250 against 10000.
    if (BaseUtility::randomChallenge(static_cast<int>(guardRate * 100), 10000)) {
        // The guard value is a fraction of the armour added on top: 80 armour with 0.5 counts as
        // 120 for this hit only.
        armor = armor + static_cast<int>(static_cast<float>(armor) *
                                         CharacterDataStore::getGuardValue(defender));
        result.guard = 1;
    }
    // Must follow the guard step, so that the guard's extra armour is dropped as well.
    // result.guard stays set, and the shield is still shown.
    if (isPlainHit(record) && CharacterDataStore::getIgnoreArmorAttack(attacker)) {
        armor = 0;
    }

    if (!absorbed) {
        // Half the attack against a quarter of the armour, each division cut to a whole number:
        // 200 against 80 gives 100 - 20 = 80.
        int64_t diff = d / 2 - armor / 4;
        Random& random = Random::getInstance();
        // Armour has cancelled the attack, for example 100 against 200 (50 - 50 = 0); a draw with
        // bounds 0 and 1 decides the damage.
        if (diff < 1) {
            d = random.nextInt(0, 1);
        } else {
            // The band runs from 7/8 to 9/8 of diff, less 1: a diff of 80 gives 69 to 89. For a
            // diff of 1 or 2 low is cut to 0, so the damage is fixed at 1 and no draw is made.
            auto low = static_cast<int64_t>(static_cast<double>(diff) * 7 * 0.125 - 1);
            if (low >= 1) {
                auto high = static_cast<int64_t>(static_cast<double>(diff) * 9 * 0.125 - 1);
                // The engine's draw takes 32-bit bounds; a band wider than that (only from
                // absurd content values) is cut to it.
                int64_t span = std::min<int64_t>(high - low, INT32_MAX);
                d = low + random.nextInt(0, static_cast<int32_t>(span));
            } else {
                d = 1;
            }
        }
    }
    d = std::min<int64_t>(d, INT32_MAX);
    int64_t hp = defender->getInt("hp");
    // HP stops at 0, but result.damage keeps the excess: 80 damage on 50 HP leaves 0 HP and
    // reports 80, the figure that drain and the damage number use.
    defender->setInt(static_cast<int32_t>(std::max<int64_t>(hp - d, 0)), "hp");
    result.damage = static_cast<int32_t>(d);
    return result;
}

void BattleEngine::playDamageEffect(const DataModelPtr& attacker, const DataModelPtr& defender,
                                   AttackResult result, int damageEffect, bool critical,
                                   const std::string& playSound, const std::string& damageSound,
                                   std::function<void()> done)
{
    // Without a view nothing below happens: no timeline, no call of done, no slot release and no
    // reward.
    if (!hasView(defender)) {
        return;
    }
    // Decided now and captured by value, because HP may have changed again by the time the delayed
    // steps run.
    bool killed = defender->getInt("hp") == 0 && !CharUtil::isRecovery(defender);
    // A critical hit outranks the resisted style, even at 50 resistance or more.
    int kind = critical ? kNumberCritical
                        : (result.resist >= 50.0f ? kNumberResisted : kNumberDamage);
    std::string sound = playSound.empty() ? damageSound : playSound;
    std::string shield =
        result.guard == 1 ? CharacterDataStore::getEquipShieldFile(defender) : std::string();

    auto hitEffect = [this, defender, damageEffect, sound, shield] {
        presenter_->onEffect(defender, damageEffect >= 0 ? damageEffect : kEffectDefaultHit,
                             Vec2(0, 0), 1.0f);
        host().playSE2(sound);
        if (!shield.empty()) {
            presenter_->onShield(defender, shield);
            host().playSE2("shield");
        }
    };
    auto numberAndShake = [this, defender, result, kind, killed, done] {
        Random& random = Random::getInstance();
        // The jump must be drawn before the angle; swapping the two lines would change a replayed
        // battle.
        float jumpX = drawJumpX();
        int angle = random.nextInt(0, 359);
        presenter_->onDamageNumber(defender, result.damage, kind, jumpX);
        presenter_->onDamageShake(defender, angle);
        // done is called before the fall, so whatever it draws comes ahead of the three fall
        // draws. Those are made only for a killed fighter, in the order distance (50 to 200),
        // height (100 to 150), duration (0.2 to 0.3 s).
        runSequence({{BattleTimings::kShakeSeconds, [this, defender, killed, done] {
                          if (done) {
                              done();
                          }
                          if (!killed) {
                              return;
                          }
                          Random& r = Random::getInstance();
                          auto distance = static_cast<float>(50.0 + 150.0 * r.nextReal());
                          auto height = static_cast<float>(100.0 + 50.0 * r.nextReal());
                          auto duration = static_cast<float>(0.2 + 0.1 * r.nextReal());
                          presenter_->onDeath(defender, distance, height, duration);
                      }}});
    };
    runSequence({{0.0f, hitEffect}, {BattleTimings::kHitWaitSeconds, numberAndShake}});

    // Slot and reward are settled immediately, while the hit is still playing. The steps above go
    // on using the defender's view, which outlasts its slot.
    if (killed) {
        slots_.release(defender);
        if (CharUtil::isEnemy(defender)) {
            defeatEnemy(defender);
        }
    }
}

void BattleEngine::performExecSkill(const DataModelPtr& attacker, const DataModelPtr& defender,
                                   const DataModelPtr& record)
{
    // Minions are only queued; performAddMinion later gives them slots and may turn some away. A
    // null minion is left out of the queue.
    if (defender->getInt("hp") <= 0 && record->getInt("effect") == kEffectSummonOnKill) {
        int count = SkillDataStoreV2::getSamonCount(attacker, record);
        for (int i = 0; i < count; ++i) {
            if (DataModelPtr minion = SkillDataStoreV2::getSamonMinion(attacker, record)) {
                summonQueue_.push_back(minion);
            }
        }
    }
    // This part does not test the defender's HP itself and relies on the caller having done so.
    // Matching passives are not merged: values of 30 and 50 give two heals and two numbers.
    for (const DataModelPtr& passive : SkillDataStoreV2::getAllPassiveSkill(attacker)) {
        if (passive->getInt("effect") != kPassiveHealOnKill) {
            continue;
        }
        int value = passive->getInt("value");
        CharUtil::heal(attacker, value);
        if (hasView(attacker)) {
            showHeal(attacker, value, true, nullptr);
        }
    }
}

// Display only: it never changes HP, so callers must heal by themselves. done may be null and
// comes last, after the tint has faded back.
void BattleEngine::showHeal(const DataModelPtr& fighter, int value, bool silent,
                           std::function<void()> done)
{
    presenter_->onHealBegin(fighter);
    runSequence({{BattleTimings::kHealTintSeconds,
                  [this, fighter, value, silent] {
                      float jumpX = drawJumpX();
                      presenter_->onDamageNumber(fighter, value, kNumberHeal, jumpX);
                      presenter_->onHealEnd(fighter);
                      if (!silent) {
                          host().playHealSE();
                      }
                  }},
                 {BattleTimings::kHealBackSeconds, std::move(done)}});
}

void BattleEngine::performHeal(const DataModelPtr& actor, const DataModelPtr& record,
                              const DataModelPtr& target, std::function<void()> done)
{
    // Fetched once and captured, so the number shown and the HP added agree even if the skill
    // value involves a draw.
    int value = SkillDataStoreV2::getSkillValue(actor, record);
    showHeal(target, value, false, [actor, record, target, value, done] {
        // HP and buff arrive only when the display has finished. Unlike an attack's buff, this one
        // is added without a judgeBuff roll.
        CharUtil::heal(target, value);
        if (DataModelPtr buff = SkillDataStoreV2::createBuff(actor, record)) {
            CharUtil::addBuff(target, buff->getInt("type"), buff);
        }
        if (done) {
            done();
        }
    });
}
