// The smaller derived values: resistances and element bonuses, sums over items, regeneration
// and poison, granted skills and minions, summon mastery and the weapon's debuff.
#include "game/rules/characters/CharacterDataStore.h"

#include "game/rules/RuleMath.h"
#include "game/rules/characters/BattleLogicHelper.h"
#include "game/rules/characters/BuffData.h"
#include "game/rules/characters/CharacterStatWalk.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"

namespace {

// Item effect numbers of one element's resistance.
struct ResistEffects
{
    // Resistance effect that belongs to this element alone, such as 21 for fire.
    int own;
    // Effect shared by a pair of elements: 58 for fire and water, 59 for earth and wind, 60 for
    // holy and dark.
    int group;
    // Another effect id used by this element alone; it adds to own and does not replace it.
    int secondOwn;
    bool basic; // fire, water, earth or wind
};

// Indexed by element - 1, so the row order must follow the element numbers. Earth has 24 and wind
// 23, which is why the ids are listed here and not computed from the element.
constexpr ResistEffects kResist[] = {
    {21, 58, 52, true},  // 1 fire
    {22, 58, 53, true},  // 2 water
    {24, 59, 55, true},  // 3 earth
    {23, 59, 54, true},  // 4 wind
    {25, 60, 56, false}, // 5 holy
    {26, 60, 57, false}, // 6 dark
};

// Item effect 62 counts toward all six elements, 61 only toward rows marked basic.
constexpr int kEveryElement = 62;
constexpr int kBasicElements = 61;

// Tells whether a buff type counts toward an element: 14 covers them all, 20 covers elements 1 to
// 4, 21 only holy and 22 only dark.
bool buffResists(int type, int element)
{
    switch (type) {
    case 14:
        return true;
    case 20:
        return element >= 1 && element <= 4;
    case 21:
        return element == 5;
    case 22:
        return element == 6;
    default:
        return false;
    }
}

// Adds up part(item) over the equipped items in single precision. Float sums depend on the order
// of addition, so EquippedEffects has to add in the same order to give equal results.
template <typename Sum> float sumItems(const DataModelPtr& c, Sum&& part)
{
    float total = 0.0f;
    CharacterStatWalk::forEachItem(c, [&](const DataModelPtr& item) { total += part(item); });
    return total;
}

} // namespace

// Item resistances plus matching buffs. For fire each item gives effects 21, 62, 58, 61 and 52;
// for dark it gives 26, 62, 60 and 57, without 61.
float CharacterDataStore::getResistElement(const DataModelPtr& c, int element)
{
    // The range check must come before the table access, since element - 1 is the index into
    // kResist.
    if (!c || element < 1 || element > 6) {
        return 0.0f;
    }
    const ResistEffects& effects = kResist[element - 1];
    float total = sumItems(c, [&effects](const DataModelPtr& item) {
        float part = ItemDataStore::getItemEffectValue(item, effects.own);
        part += ItemDataStore::getItemEffectValue(item, kEveryElement);
        part += ItemDataStore::getItemEffectValue(item, effects.group);
        if (effects.basic) {
            part += ItemDataStore::getItemEffectValue(item, kBasicElements);
        }
        part += ItemDataStore::getItemEffectValue(item, effects.secondOwn);
        return part;
    });
    CharacterStatWalk::forEachBuff(c, [&](int type, const DataModelPtr& buff) {
        if (buffResists(type, element)) {
            total += BattleLogicHelper::getBuffValue(c, buff);
        }
    });
    return total;
}

// Item effect id of an element's damage bonus, or 0 for an element outside 1 to 6. As in kResist,
// earth (39) and wind (38) are not in numeric order.
int CharacterDataStore::getBonusElementEffect(int element)
{
    static constexpr int kBonus[] = {36, 37, 39, 38, 40, 41};
    return element >= 1 && element <= 6 ? kBonus[element - 1] : 0;
}

float CharacterDataStore::getBonusElement(const DataModelPtr& c, int element)
{
    // Id 0 stands for "no such element", so the items are not asked at all in that case.
    int effect = getBonusElementEffect(element);
    return effect != 0 ? getItemEffectValue(c, effect) : 0.0f;
}

float CharacterDataStore::getDrainRate(const DataModelPtr& c)
{
    return sumItems(c, [](const DataModelPtr& item) { return ItemDataStore::getDrainRate(item); });
}

// Adds the value of each passive with effect 18 to the items' own drop find.
float CharacterDataStore::getItemFind(const DataModelPtr& c)
{
    float total = 0.0f;
    for (const DataModelPtr& skill : SkillDataStoreV2::getAllPassiveSkill(c)) {
        if (skill->getInt("effect") == 18) {
            total += static_cast<float>(SkillDataStoreV2::getSkillValue(c, skill));
        }
    }
    return total +
           sumItems(c, [](const DataModelPtr& item) { return ItemDataStore::getDropFind(item); });
}

float CharacterDataStore::getExpFind(const DataModelPtr& c)
{
    return sumItems(c, [](const DataModelPtr& item) { return ItemDataStore::getExpFind(item); });
}

int CharacterDataStore::getFirstAttackBonus(const DataModelPtr& c)
{
    int total = 0;
    CharacterStatWalk::forEachItem(c, [&total](const DataModelPtr& item) {
        total = RuleMath::add(total, ItemDataStore::getFirstAttackBonus(item));
    });
    return total;
}

// One item with a positive effect 29 is enough. Later items are still visited, but the short
// circuit no longer reads their effect.
bool CharacterDataStore::getIgnoreArmorAttack(const DataModelPtr& c)
{
    bool ignore = false;
    CharacterStatWalk::forEachItem(c, [&ignore](const DataModelPtr& item) {
        ignore = ignore || ItemDataStore::getItemEffectValue(item, 29) > 0.0f;
    });
    return ignore;
}

// Buff types 11 and 23 plus item effect 63, as a whole number. Fractions are dropped at each step
// and not at the end: two buffs of 2.6 give 2 + 2 = 4, not 5.
int CharacterDataStore::getRegeneValue(const DataModelPtr& c)
{
    int regene = 0;
    CharacterStatWalk::forEachBuff(c, [&](int type, const DataModelPtr& buff) {
        if (type == 11 || type == 23) {
            regene =
                RuleMath::add(regene, RuleMath::truncate(BattleLogicHelper::getBuffValue(c, buff)));
        }
    });
    CharacterStatWalk::forEachItem(c, [&regene](const DataModelPtr& item) {
        // The running total is cut after each item, so two items of 0.5 each add nothing.
        regene = RuleMath::truncate(static_cast<float>(regene) +
                                    ItemDataStore::getItemEffectValue(item, 63));
    });
    return regene;
}

// Sums buff types 15 and 16, truncating the running total after each buff: 1.6 and 1.6 give 1,
// then 2.6 cut to 2.
int CharacterDataStore::getPoisonDamage(const DataModelPtr& c)
{
    int poison = 0;
    CharacterStatWalk::forEachBuff(c, [&](int type, const DataModelPtr& buff) {
        if (type == 15 || type == 16) {
            poison = RuleMath::truncate(static_cast<float>(poison) +
                                        BattleLogicHelper::getBuffValue(c, buff));
        }
    });
    return poison;
}

float CharacterDataStore::getItemEffectValue(const DataModelPtr& c, int n)
{
    return sumItems(
        c, [n](const DataModelPtr& item) { return ItemDataStore::getItemEffectValue(item, n); });
}

// Gives the same sums as two getItemEffectValue calls would, but walks the items once.
std::pair<float, float> CharacterDataStore::getItemEffectValuePair(const DataModelPtr& c, int first,
                                                                   int second)
{
    std::pair<float, float> sums{0.0f, 0.0f};
    CharacterStatWalk::forEachItem(c, [&](const DataModelPtr& item) {
        std::pair<float, float> part = ItemDataStore::getItemEffectValuePair(item, first, second);
        sums.first += part.first;
        sums.second += part.second;
    });
    return sums;
}

bool CharacterDataStore::isItemEffectEnable(const DataModelPtr& c, int n)
{
    bool enabled = false;
    CharacterStatWalk::forEachItem(c, [&](const DataModelPtr& item) {
        enabled = enabled || ItemDataStore::isItemEffectEnable(item, n);
    });
    return enabled;
}

// Skills are gathered in item order and duplicates stay, so two items granting the same skill
// yield two entries.
std::vector<DataModelPtr> CharacterDataStore::getChaseAttack(const DataModelPtr& c)
{
    std::vector<DataModelPtr> skills;
    CharacterStatWalk::forEachItem(c, [&skills](const DataModelPtr& item) {
        for (const DataModelPtr& skill : ItemDataStore::getChaseAttack(item)) {
            skills.push_back(skill);
        }
    });
    return skills;
}

// Minions from items come first, then those of passives with effect 3. A passive that yields no
// minion is left out, so it adds no null entry.
std::vector<DataModelPtr> CharacterDataStore::getExtraSamonMinion(const DataModelPtr& c)
{
    std::vector<DataModelPtr> minions;
    CharacterStatWalk::forEachItem(c, [&minions](const DataModelPtr& item) {
        for (const DataModelPtr& minion : ItemDataStore::getExtraSamonMinion(item)) {
            minions.push_back(minion);
        }
    });
    for (const DataModelPtr& skill : SkillDataStoreV2::getAllPassiveSkill(c)) {
        if (skill->getInt("effect") == 3) {
            if (DataModelPtr minion = SkillDataStoreV2::getSamonMinion(c, skill)) {
                minions.push_back(minion);
            }
        }
    }
    return minions;
}

// Sums the levels of the passives with effect 9. Only for the skill named "sk_samond" does item
// effect 79 count too: 3 levels and 1.5 from items give 4.
int CharacterDataStore::getSamonMastaryValue(const DataModelPtr& c, const DataModelPtr& skill)
{
    int levels = 0;
    for (const DataModelPtr& passive : SkillDataStoreV2::getAllPassiveSkill(c)) {
        if (passive->getInt("effect") == 9) {
            levels = RuleMath::add(levels, passive->getInt("level"));
        }
    }
    if (skill && skill->getString("name") == "sk_samond") {
        levels = RuleMath::truncate(static_cast<float>(levels) + getItemEffectValue(c, 79));
    }
    return levels;
}

// Looks at the weapon in slot_0 only; effect 64 on other items has no influence. Callers must
// expect null, which is the result without a weapon or without that effect.
DataModelPtr CharacterDataStore::getPrimaryAttackBuff(const DataModelPtr& c)
{
    DataModelPtr weapon = c ? c->getData("slot_0") : nullptr;
    if (!weapon || !ItemDataStore::isItemEffectEnable(weapon, 64)) {
        return nullptr;
    }
    float chance = ItemDataStore::getItemEffectValue(weapon, 64);
    // The buff is created with zero amounts, then the weapon's effect value is stored as its
    // "success_rate". Note that setDouble takes the value first and the key second.
    DataModelPtr buff = BuffData::getBuffData("slow", 0.0, 0.0);
    if (buff) {
        buff->setDouble(chance, "success_rate");
    }
    return buff;
}
