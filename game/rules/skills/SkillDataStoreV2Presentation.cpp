// Sounds and icons of skills.
#include "game/rules/skills/SkillDataStoreV2.h"

std::string SkillDataStoreV2::getPlaySE(const DataModelPtr& skill)
{
    return skill ? skill->getString("play_se") : std::string();
}

std::string SkillDataStoreV2::getDamageSE(const DataModelPtr& skill)
{
    if (!skill) {
        return "damage";
    }
    std::string named = skill->getString("damage_se");
    if (!named.empty()) {
        return named;
    }
    // The default of -1 sends a record without "action_effect" to "damage"; a default of 0 would
    // pick "damage_s".
    switch (skill->getInt("action_effect", -1)) {
    case 0:
        return "damage_s";
    case 13:
        return "bolt";
    case 23:
        return "thunder";
    case 28:
    case 46:
        return "fire";
    case 29:
        return "ice";
    case 44:
    case 45:
        return "holy1";
    default:
        return "damage";
    }
}

SkillDataStoreV2::SkillIcon SkillDataStoreV2::getSkillResources(const DataModelPtr& skill)
{
    SkillIcon icon;
    if (!skill) {
        return icon;
    }
    // The effect alone sets the frame, as an offset from 40: effect 3 gives 49, effect 1 gives 45,
    // effect 0 gives 42, and an empty skill stays at 40.
    icon.frame = 40;
    int effect = skill->getInt("effect");
    if (skill->getInt("is_empty") == 1) {
        icon.name = "sk_empty";
    } else if (effect == 3) {
        icon.name = "sk_samon";
        icon.frame += 9;
    } else if (effect == 1) {
        icon.name = "regene";
        icon.frame += 5;
    } else if (effect == 0) {
        icon.frame += 2;
        if (skill->getInt("target") == 0 && skill->getInt("count") > 1) {
            icon.name = "sk_attack_m";
        }
    } else {
        icon.frame += 9;
    }

    // From here on only the name changes. A skill with effect 0, count 3 and attribute 2 goes from
    // "sk_attack_m" to "shot" but keeps frame 42.
    int attribute = skill->getInt("attribute");
    if (attribute == 2) {
        icon.name = "shot";
    } else if (attribute == 1 && effect == 0) {
        icon.name = "magic";
    }

    // Checked last, so an aura's name wins over those chosen by effect or attribute.
    std::string buff = skill->getString("buff");
    if (buff == "hp_aura") {
        icon.name = "hp_aura";
    } else if (buff == "at_aura") {
        icon.name = "atk_aura";
    }
    return icon;
}
