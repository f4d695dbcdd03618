// How often and how strongly a skill acts: the action count and the strength with every
// item and passive bonus.
#include "game/rules/skills/SkillDataStoreV2.h"

#include "game/rules/RecordFields.h"
#include "game/rules/RuleMath.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/characters/EquippedEffects.h"
#include "game/rules/skills/PassiveSkills.h"

#include <string>
#include <string_view>

namespace {

struct NamedBoost
{
    std::string_view name;
    int itemEffect;
};

// Skills whose every action items can repeat.
constexpr NamedBoost kCountBoosts[] = {
    {"sk_zeel", 65},        {"sk_sbolt", 66},    {"sk_holy_smite", 67},
    {"sk_death", 68},       {"sk_gcross", 77},   {"sk_soul_drain", 80},
    {"sk_mighty_blow", 81}, {"sk_s_potion", 85}, {"sk_s_arrow", 86},
};

// Skills whose strength items raise by a percentage.
constexpr NamedBoost kValueBoosts[] = {
    {"sk_silver_sword", 69},  {"sk_double_attack", 70}, {"sk_mg_fire", 71},    {"sk_heal", 72},
    {"sk_thunder_slash", 78}, {"sk_holy_nova", 83},     {"sk_mg_thunder", 88}, {"sk_mg_time", 89},
};

template <size_t N> int findBoost(const NamedBoost (&table)[N], std::string_view name)
{
    for (const NamedBoost& boost : table) {
        if (boost.name == name) {
            return boost.itemEffect;
        }
    }
    return 0;
}

// The item effect of the damage bonus of the action's attribute (physical 44, magic 45, shot
// 46), or 0 for an attribute without one.
int getAttributeBonusEffect(int attribute)
{
    return attribute >= 0 && attribute <= 2 ? 44 + attribute : 0;
}

// The fields of a skill record its strength reads.
using SkillFields = RecordFields<6>;
enum SkillField : size_t
{
    kValue,
    kValueType,
    kIsChase,
    kAttribute,
    kElements,
    kName,
};
constexpr SkillFields::Names kSkillFieldNames = {"value",     "value_type", "is_chase",
                                                 "attribute", "elements",   "name"};

// The text a value reads as (as getString reads it; "" when missing), without a copy when it
// holds text already; scratch keeps a converted text.
std::string_view textOf(const DataValuePtr* value, std::string& scratch)
{
    if (!value) {
        return {};
    }
    if ((*value)->isString()) {
        return (*value)->stringValue();
    }
    scratch = (*value)->toString("");
    return scratch;
}

// bonus plus the "value" of each passive skill with effect 22 (damage bonus in percent), added
// one by one in single precision and slot order.
float addPassiveDamageBonus(float bonus, const PassiveSkills& passives)
{
    passives.forEachFields([&bonus](const PassiveSkills::Fields& fields) {
        if (fields.getInt(PassiveSkills::kEffect) == 22) {
            bonus += static_cast<float>(fields.getDouble(PassiveSkills::kValue));
        }
    });
    return bonus;
}

} // namespace

int SkillDataStoreV2::getActionCount(const DataModelPtr& hero, const DataModelPtr& skill)
{
    if (!skill) {
        return 0;
    }
    int count = skill->getInt("count");
    if (hero) {
        if (int effect = findBoost(kCountBoosts, skill->getString("name"))) {
            count += RuleMath::truncate(CharacterDataStore::getItemEffectValue(hero, effect));
        }
    }
    return count;
}

int SkillDataStoreV2::getSkillValue(const DataModelPtr& c, const DataModelPtr& skill)
{
    if (!c || !skill) {
        return 0;
    }
    return getSkillValue(c, skill, PassiveSkills::of(c.get()), EquippedEffects::read(c));
}

int SkillDataStoreV2::getSkillValue(const DataModelPtr& c, const DataModelPtr& skill,
                                    const PassiveSkills& passives, const EquippedEffects& items)
{
    if (!c || !skill) {
        return 0;
    }
    // The skill's fields in one walk of the record: the battle asks for the haste passive's
    // value with every speed, every frame.
    SkillFields fields(skill.get(), kSkillFieldNames);
    float value = static_cast<float>(fields.getDouble(kValue));
    int damage;
    if (fields.getInt(kValueType) == 0) {
        float attack = static_cast<float>(CharacterDataStore::getAttack(c));
        damage = RuleMath::truncate(static_cast<double>(attack) * (value / 100.0));
    } else {
        damage = RuleMath::truncate(value);
    }

    // Chase attacks already ride on an attack: they get neither the flat nor the attribute
    // bonus, only the element bonus below.
    if (fields.getInt(kIsChase) != 1) {
        // The flat item bonus (effect 19) and the attribute's bonus.
        int bonusEffect = getAttributeBonusEffect(fields.getInt(kAttribute));
        std::pair<float, float> sums = bonusEffect != 0
                                           ? items.effectValuePair(19, bonusEffect)
                                           : std::pair<float, float>{items.effectValue(19), 0.0f};
        int flat = RuleMath::truncate(sums.first);
        float bonus = addPassiveDamageBonus(sums.second, passives);
        double base = static_cast<double>(damage) + flat;
        damage = RuleMath::truncate(base + base * bonus / 100.0);
    }

    int element = fields.getInt(kElements);
    if (int effect = CharacterDataStore::getBonusElementEffect(element)) {
        double elementBonus = items.effectValue(effect);
        damage = RuleMath::truncate(damage + damage * elementBonus / 100.0);
    }

    std::string text;
    if (int effect = findBoost(kValueBoosts, textOf(fields.get(kName), text))) {
        float boost = items.effectValue(effect);
        damage += RuleMath::truncate(static_cast<float>(damage) * (boost / 100.0f));
    }
    return damage;
}
