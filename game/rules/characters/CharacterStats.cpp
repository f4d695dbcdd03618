// The main derived stats: maximum HP, attack, armor, speed, critical hits and guard.
#include "game/rules/characters/CharacterDataStore.h"

#include "engine/base/Random.h"
#include "game/rules/RecordFields.h"
#include "game/rules/RuleMath.h"
#include "game/rules/characters/BattleLogicHelper.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterStatWalk.h"
#include "game/rules/characters/EquippedEffects.h"
#include "game/rules/characters/MasterDataWatch.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/items/ItemEffects.h"
#include "game/rules/skills/PassiveSkills.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameContext.h"

namespace {

// The records of the two base speeds in the master data GameContext holds, found once per
// document (the master data is only ever replaced whole, and the battle asks for every
// fighter's speed every frame). Their "value" is read on every call, so an edit of a value in
// place counts at once.
struct SpeedBases
{
    MasterDataWatch watch;
    DataModelPtr player;
    DataModelPtr enemy;
};

// "BalanceData.BattleBalance.SPEED_BASE_ENEMY.value" or "...SPEED_BASE_PLAYER.value".
int baseSpeed(bool enemy)
{
    static SpeedBases bases;
    if (bases.watch.changed()) {
        const DataModelPtr& master = GameContext::getInstance().getMasterData();
        DataModelPtr balance = master ? master->getData("BalanceData.BattleBalance") : nullptr;
        bases.player = balance ? balance->getData("SPEED_BASE_PLAYER") : nullptr;
        bases.enemy = balance ? balance->getData("SPEED_BASE_ENEMY") : nullptr;
    }
    static constexpr RecordFields<1>::Names kValue = {"value"};
    return RecordFields<1>((enemy ? bases.enemy : bases.player).get(), kValue).getInt(0);
}

// m = (float)((double)m + delta): each multiplier step is done in double and stored back in
// single precision.
void addStep(float& multiplier, double delta)
{
    multiplier = static_cast<float>(static_cast<double>(multiplier) + delta);
}

// The one field of a buff record a stat step reads. A buff has a handful of keys: one walk
// over them is quicker than a look-up by name.
constexpr RecordFields<1>::Names kBuffValue = {"value"};
constexpr RecordFields<1>::Names kBuffLevel = {"level"};

// "value" narrowed to single precision, then / 100 in double.
double percentOf(const DataModel& buff)
{
    return static_cast<float>(RecordFields<1>(&buff, kBuffValue).getDouble(0)) / 100.0;
}

using Parts = CharacterStatWalk::Parts;

// Speed factor of the weapon's category (1.0 without a factor). The category is read in one
// walk of the item: every speed asks for it, every frame.
float weaponSpeed(const DataModelPtr& weapon)
{
    static constexpr RecordFields<1>::Names kCategory = {"category"};
    return ItemDataStore::getWeaponSpeed(RecordFields<1>(weapon.get(), kCategory).getInt(0));
}

// base plus what the equipped items add to a main stat (effect id as ItemEffects counts it);
// only the items' main and sub fields count.
int withItemStat(const Parts& parts, int base, int effect)
{
    CharacterStatWalk::forEachItem(parts, [&base, effect](const DataModelPtr& item) {
        base = RuleMath::add(base, ItemEffects::statValueOf(item.get(), effect));
    });
    return base;
}

// The multiplier steps attack and armor buffs have in common: type 1 adds 0.8, type 3 takes
// 0.08 per buff level. False for any other type.
bool addSharedStep(int type, const DataModel& buff, float& multiplier)
{
    switch (type) {
    case 1:
        addStep(multiplier, 0.8);
        return true;
    case 3:
        addStep(multiplier, -0.08 * RecordFields<1>(&buff, kBuffLevel).getInt(0));
        return true;
    default:
        return false;
    }
}

// The buff types each main stat reads.
constexpr uint64_t kHPBuffs = CharacterStatWalk::types(12, 13);
constexpr uint64_t kAttackBuffs = CharacterStatWalk::types(1, 3, 5, 8, 17);
constexpr uint64_t kArmorBuffs = CharacterStatWalk::types(1, 3, 6, 9, 18, 24);
constexpr uint64_t kSpeedBuffs = CharacterStatWalk::types(19);
// What a maximum-HP buff gives.
constexpr RecordFields<2>::Names kHPBuffFields = {"value_type", "value"};

// The passive skills of the hero whose record parts are given, as getAllPassiveSkill.
PassiveSkills passivesOf(const Parts& parts)
{
    const DataModelPtr& slots = Parts::model(parts.skill);
    return PassiveSkills::of(slots.get(), parts.cls ? parts.cls->get() : nullptr);
}

// Sum of "value" (int) of the passive skills with that effect and "value_type" 1.
int flatPassive(const PassiveSkills& passives, int effect)
{
    int sum = 0;
    passives.forEachFields([&sum, effect](const PassiveSkills::Fields& fields) {
        if (fields.getInt(PassiveSkills::kEffect) == effect &&
            fields.getInt(PassiveSkills::kValueType) == 1) {
            sum = RuleMath::add(sum, fields.getInt(PassiveSkills::kValue));
        }
    });
    return sum;
}

// The base speed: the player's, or the enemies' scaled by the enemy's speed level.
int startSpeed(const DataModelPtr& c, bool enemy)
{
    if (!enemy) {
        return baseSpeed(false);
    }
    int speed = baseSpeed(true);
    int level = c->getInt("speed_lv");
    float tenth = static_cast<float>(level / 10.0);
    if (level > 0) {
        speed = RuleMath::truncate(static_cast<float>(speed) * (tenth + 1.0f));
    } else if (level < 0) {
        speed = RuleMath::truncate(static_cast<float>(speed) * (1.0f - tenth));
    }
    return speed;
}

// speed plus the items' speed, then the value of each haste passive (effect 12).
int addItemAndHasteSpeed(const DataModelPtr& c, const Parts& parts, int speed)
{
    PassiveSkills passives = passivesOf(parts);
    bool haste = false;
    passives.forEachFields([&haste](const PassiveSkills::Fields& fields) {
        haste = haste || fields.getInt(PassiveSkills::kEffect) == 12;
    });
    if (!haste) {
        return withItemStat(parts, speed, ItemEffects::kSpeed);
    }
    // The items are read once: for their speed and for the item bonuses of the haste passive.
    EquippedEffects items = EquippedEffects::read(parts);
    items.forEach([&speed](const ItemEffects& item) {
        speed = RuleMath::add(speed, item.statValue(ItemEffects::kSpeed));
    });
    for (size_t i = 0; i < passives.size(); ++i) {
        if (passives.fields(i).getInt(PassiveSkills::kEffect) == 12) {
            speed = RuleMath::add(speed,
                                  SkillDataStoreV2::getSkillValue(c, passives[i], passives, items));
        }
    }
    return speed;
}

} // namespace

int CharacterDataStore::getMaxHP(const DataModelPtr& c)
{
    if (!c) {
        return 0;
    }
    Parts parts = CharacterStatWalk::read(c, "base_hp");
    int hp = withItemStat(parts, parts.namedInt(), ItemEffects::kHP);
    // Maximum-HP buffs count with their absolute amount only: a share of the maximum HP would
    // depend on the very value it changes (and would never finish computing).
    CharacterStatWalk::forEachBuff(parts, kHPBuffs, [&hp](int, const DataModelPtr& buff) {
        RecordFields<2> fields(buff.get(), kHPBuffFields);
        if (fields.getInt(0) == 1) {
            hp = RuleMath::add(hp, RuleMath::truncate(static_cast<float>(fields.getDouble(1))));
        }
    });
    return RuleMath::add(hp, flatPassive(passivesOf(parts), 15));
}

int CharacterDataStore::getAttack(const DataModelPtr& c)
{
    if (!c) {
        return 0;
    }
    Parts parts = CharacterStatWalk::read(c, "base_attack");
    int base = withItemStat(parts, parts.namedInt(), ItemEffects::kAttack);
    float multiplier = 1.0f;
    CharacterStatWalk::forEachBuff(parts, kAttackBuffs,
                                   [&multiplier](int key, const DataModelPtr& buff) {
                                       if (addSharedStep(key, *buff, multiplier)) {
                                           return;
                                       }
                                       switch (key) {
                                       case 5:
                                       case 8:
                                           addStep(multiplier, percentOf(*buff));
                                           break;
                                       case 17:
                                           addStep(multiplier, -percentOf(*buff));
                                           break;
                                       default:
                                           break;
                                       }
                                   });
    int flat = flatPassive(passivesOf(parts), 13);
    return RuleMath::truncate(static_cast<float>(base) * multiplier + static_cast<float>(flat));
}

int CharacterDataStore::getArmor(const DataModelPtr& c)
{
    if (!c) {
        return 0;
    }
    Parts parts = CharacterStatWalk::read(c, "base_armor");
    int base = withItemStat(parts, parts.namedInt(), ItemEffects::kArmor);
    float multiplier = 1.0f;
    int flat = 0;
    CharacterStatWalk::forEachBuff(parts, kArmorBuffs, [&](int key, const DataModelPtr& buff) {
        if (addSharedStep(key, *buff, multiplier)) {
            return;
        }
        switch (key) {
        case 6:
        case 9:
            addStep(multiplier, percentOf(*buff));
            break;
        case 18:
            addStep(multiplier, -percentOf(*buff));
            break;
        case 24:
            flat = RuleMath::truncate(static_cast<float>(flat) -
                                      BattleLogicHelper::getBuffValue(c, buff));
            break;
        default:
            break;
        }
    });
    flat = RuleMath::add(flat, flatPassive(passivesOf(parts), 14));
    int armor =
        RuleMath::truncate(static_cast<float>(base) * multiplier + static_cast<float>(flat));
    return armor < 0 ? 0 : armor;
}

int CharacterDataStore::getSpeed(const DataModelPtr& c)
{
    if (!c) {
        return 0;
    }
    Parts parts = CharacterStatWalk::read(c, "is_enemy");
    int speed = addItemAndHasteSpeed(c, parts, startSpeed(c, parts.namedInt() == 1));
    float factor = 1.0f;
    if (parts.slots[0] && *parts.slots[0]) {
        factor = weaponSpeed(*parts.slots[0]);
    }
    CharacterStatWalk::forEachBuff(parts, kSpeedBuffs, [&factor](int, const DataModelPtr& buff) {
        factor = static_cast<float>(factor -
                                    RecordFields<1>(buff.get(), kBuffValue).getDouble(0) / 100.0);
    });
    return RuleMath::truncate(static_cast<float>(speed) * factor);
}

int CharacterDataStore::getCriticalChanceRate(const DataModelPtr& c)
{
    if (!c) {
        return 0;
    }
    int base = c->getInt("is_enemy") == 1 ? 0 : 312;
    float total = 0.0f;
    CharacterStatWalk::forEachItem(
        c, [&total](const DataModelPtr& item) { total += ItemDataStore::getCriticalRate(item); });
    for (const DataModelPtr& skill : SkillDataStoreV2::getAllPassiveSkill(c)) {
        int effect = skill->getInt("effect");
        float value = static_cast<float>(skill->getDouble("value"));
        if (effect == 19 && CharUtil::getHPRate(c) <= 50.0f) {
            total += value * 0.5f;
        } else if (effect == 21) {
            total += value;
        }
    }
    // The fraction of the percent points is dropped before scaling to 1/10000.
    return RuleMath::truncate(base + static_cast<double>(RuleMath::truncate(total)) * 100.0);
}

bool CharacterDataStore::judgeCritical(const DataModelPtr& c)
{
    return getCriticalChanceRate(c) >= Random::getInstance().nextInt(1, 10000);
}

float CharacterDataStore::getCriticalDamageRate(const DataModelPtr& c)
{
    float total = 0.0f;
    CharacterStatWalk::forEachItem(
        c, [&total](const DataModelPtr& item) { total += ItemDataStore::getCriticalDamage(item); });
    return total / 100.0f + 1.5f;
}

float CharacterDataStore::getGuardRate(const DataModelPtr& c)
{
    if (!c || !c->getData("slot_5")) {
        return 0.0f;
    }
    float rate = 0.0f;
    CharacterStatWalk::forEachItem(c, [&rate](const DataModelPtr& item) {
        int sub = ItemDataStore::getSubEffectType(item);
        if (sub == 47 || sub == 48) {
            rate += ItemDataStore::getSubEffectValue(item);
        }
    });
    for (const DataModelPtr& skill : SkillDataStoreV2::getAllPassiveSkill(c)) {
        int effect = skill->getInt("effect");
        if (effect == 10) {
            rate += static_cast<float>(SkillDataStoreV2::getSkillValue(c, skill));
        } else if (effect == 11) {
            rate += static_cast<float>(skill->getDouble("sub_value"));
        }
    }
    return rate;
}

float CharacterDataStore::getGuardValue(const DataModelPtr& c)
{
    float value =
        GameContext::getInstance().getStValue("BalanceData.BattleBalance.SHIELD_GUARD_RATE.value");
    if (!c) {
        return value;
    }
    for (const DataModelPtr& skill : SkillDataStoreV2::getAllPassiveSkill(c)) {
        if (skill->getInt("effect") == 11) {
            value = static_cast<float>(value + SkillDataStoreV2::getSkillValue(c, skill) / 100.0);
        }
    }
    return value;
}
