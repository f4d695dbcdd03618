// Skill tables and buff templates.
#include "game/rules/skills/SkillDataStoreV2.h"
#include "tools/content/ContentRequirements.h"
#include "tools/content/ContentValidator.h"

#include <map>

// Checks the skill records of each class, the basic and enemy groups, and the buff templates.
// checkSkills drives the skill side: checkSkillMap sends each record of a group to
// checkSkillRecord and then the whole map to checkSkillLevels, because level runs only show across
// records. checkBuffs stands alone. hasClassSkill also serves the item effect check; it refuses an
// id with a dot, since lookups use dotted paths and such an id could reach inside a record instead
// of naming one.
bool ContentValidator::hasClassSkill(const std::string& id) const
{
    auto classes = doc_.getData("CharacterData.ClassData");
    if (!classes || id.empty() || id.find('.') != std::string::npos)
        return false;
    for (const auto& cls : classes->allKeys()) {
        if (doc_.getData("SkillData." + cls + "." + id))
            return true;
    }
    return false;
}

// Checks the groups one by one, then the names and ids that must exist somewhere among the
// classes. A class without a skill map is passed over here without a report.
void ContentValidator::checkSkills()
{
    auto classes = doc_.getData("CharacterData.ClassData");
    if (classes) {
        for (const auto& cls : classes->allKeys()) {
            if (doc_.getData("SkillData." + cls))
                checkSkillMap(cls, true);
        }
    }
    checkSkillMap("basic", false);
    checkSkillMap("enemy", false);
    for (const auto& id : ContentRequirements::basicSkills())
        requireEntry("SkillData.basic", id, "SkillData.basic", "basic skill");

    // Collected over all classes, so a required skill may belong to any one of them. The basic and
    // enemy groups do not count towards it.
    std::set<std::string> names;
    std::set<std::string> ids;
    if (classes) {
        for (const auto& cls : classes->allKeys()) {
            auto map = doc_.getData("SkillData." + cls);
            if (!map)
                continue;
            map->forEach([&](const std::string& key, const DataValuePtr& value) {
                ids.insert(key);
                if (value->isModel())
                    names.insert(value->modelValue()->getString("name"));
            });
        }
    }
    for (const auto& name : ContentRequirements::recognisedSkillNames()) {
        if (!names.count(name))
            problem("SkillData", "no class has the skill \"" + name + "\"");
    }
    for (const auto& id : ContentRequirements::recognisedSkillIds()) {
        if (!ids.count(id))
            problem("SkillData", "no class has a skill record with the id \"" + id + "\"");
    }
}

// The flag decides whether checkSkillLevels demands a full run of levels, which is true for class
// groups only.
void ContentValidator::checkSkillMap(const std::string& group, bool classSkills)
{
    std::string mapPath = "SkillData." + group;
    auto map = doc_.getData(mapPath);
    if (!map)
        return;
    map->forEach([&](const std::string& key, const DataValuePtr& value) {
        if (!value->isModel()) {
            problem(mapPath + "." + key, "a skill record must be an object");
            return;
        }
        checkSkillRecord(group, key, *value->modelValue());
    });
    checkSkillLevels(group, *map, classSkills);
}

// Checks one record on its own. References that are left empty are skipped, so a sub action, buff,
// minion or sound is optional but must exist once it is named.
void ContentValidator::checkSkillRecord(const std::string& group, const std::string& id,
                                        const DataModel& skill)
{
    std::string path = "SkillData." + group + "." + id;
    std::string mapPath = "SkillData." + group;
    if (skill.getString("id") != id)
        problem(path + ".id", "must equal the record's key \"" + id + "\"");
    requireText(skill.getString("name"), path + ".name");
    int type = skill.getInt("type");
    if (type < 0 || type > 3)
        problem(path + ".type",
                "skill type must be 0 (primary), 1 (passive), 2 (super) or 3 (follow-up action)");
    int target = skill.getInt("target");
    if (target < 0 || target > 5)
        problem(path + ".target", "target must be 0 to 5");
    int elements = skill.getInt("elements");
    if (elements < 0 || elements > 6)
        problem(path + ".elements", "element must be 0 to 6");
    for (int i = 1; i <= 4; ++i) {
        std::string key = "sub" + std::to_string(i);
        std::string sub = skill.getString(key);
        if (!sub.empty())
            requireEntry(mapPath, sub, path + "." + key, "sub action");
    }
    std::string buff = skill.getString("buff");
    if (!buff.empty())
        requireEntry("SkillData.buff", buff, path + ".buff", "buff");
    std::string minion = skill.getString("samon_enemy");
    if (!minion.empty() && !hasEnemyId(minion))
        problem(path + ".samon_enemy", "enemy id \"" + minion + "\" is not in EnemyData");
    for (const char* soundKey : {"play_se", "damage_se"}) {
        std::string sound = skill.getString(soundKey);
        if (!sound.empty())
            requireEntry("Resources.SE", sound, path + "." + soundKey, "sound");
    }
    for (const char* effectKey : {"action_effect", "damage_effect"}) {
        // An absent field is passed over, while a field that is present must lie in the range,
        // with -1 and the last effect number both allowed.
        if (!skill.has(effectKey))
            continue;
        int effect = skill.getInt(effectKey);
        if (effect < -1 || effect > ContentRequirements::kLastActionEffect)
            problem(path + "." + effectKey,
                    "effect number must be -1 to " +
                        std::to_string(ContentRequirements::kLastActionEffect));
    }
    int count = skill.getInt("count");
    if (count > SkillDataStoreV2::kMaxActionCount)
        problem(path + ".count", "an action repeats at most " +
                                     std::to_string(SkillDataStoreV2::kMaxActionCount) + " times");
    if (skill.has("use_rate")) {
        // The number picks a constant by name: use_rate 3 needs "SKILL_USE_RATE_3" among the
        // battle constants.
        std::string rate = "SKILL_USE_RATE_" + std::to_string(skill.getInt("use_rate"));
        requireEntry("BalanceData.BattleBalance", rate, path + ".use_rate", "use rate");
    }
    // Basic and enemy skills of type 2 may do without a cooldown; the rule holds for class groups.
    if (type == 2 && group != "basic" && group != "enemy" && skill.getDouble("cooldown") <= 0)
        problem(path + ".cooldown", "a super skill needs a charge time");
}

// The first pass groups records by name and reports repeated levels and differing max_level values
// for every group. The second pass tests complete runs.
void ContentValidator::checkSkillLevels(const std::string& group, const DataModel& map,
                                        bool classSkills)
{
    // Levels of one skill: the records sharing a "name", numbered 1..max_level.
    std::map<std::string, std::map<int, std::string>> levels;
    std::map<std::string, int> maxLevels;
    // Keyed by the ids that records name in sub1 to sub4. It must be filled from the whole map
    // before the second pass, as a sub action may come before the skill that names it.
    std::map<std::string, std::set<std::string>> isSub;
    map.forEach([&](const std::string& key, const DataValuePtr& value) {
        if (!value->isModel())
            return;
        const auto& skill = *value->modelValue();
        for (int i = 1; i <= 4; ++i)
            isSub[skill.getString("sub" + std::to_string(i))].insert(key);
        std::string name = skill.getString("name");
        int level = skill.getInt("level");
        std::string path = "SkillData." + group + "." + key;
        // A failed emplace keeps the earlier record, so the message can name the one that took the
        // level first.
        if (!levels[name].emplace(level, key).second)
            problem(path + ".level", "level " + std::to_string(level) + " of \"" + name +
                                         "\" also defined by " + levels[name][level]);
        int maxLevel = skill.getInt("max_level");
        auto [it, inserted] = maxLevels.emplace(name, maxLevel);
        if (!inserted && it->second != maxLevel)
            problem(path + ".max_level", "differs from the other levels of \"" + name + "\"");
    });
    if (!classSkills)
        return;
    for (const auto& [name, byLevel] : levels) {
        const std::string& firstKey = byLevel.begin()->second;
        // Only the record with the lowest level is tested, and it decides for the whole name.
        if (isSub.count(firstKey))
            continue; // a sub action lives beside its skill with whatever levels it needs
        std::string path = "SkillData." + group + "." + firstKey;
        int maxLevel = maxLevels[name];
        // Levels are distinct map keys, so the right count with 1 first and max_level last leaves
        // no room for a gap. Levels 1, 2 and 4 with max_level 4 fail on the count, 3 against 4;
        // with max_level 3 they fail on the last level.
        if (maxLevel < 1 || static_cast<int>(byLevel.size()) != maxLevel ||
            byLevel.begin()->first != 1 || byLevel.rbegin()->first != maxLevel)
            problem(path, "\"" + name + "\" must have one record for each level 1 to " +
                              std::to_string(maxLevel));
    }
}

// Checks each template, then asks for "slow" by name, because walking the existing rows cannot
// show that it is absent.
void ContentValidator::checkBuffs()
{
    auto buffs = doc_.getData("SkillData.buff");
    if (!buffs)
        return;
    buffs->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "SkillData.buff." + key;
        if (!value->isModel()) {
            problem(path, "a buff template must be an object");
            return;
        }
        const auto& buff = *value->modelValue();
        // Type 0 is valid, so the fallback of -1 makes a missing type fail the range test.
        int type = buff.getInt("type", -1);
        if (type < 0 || type > 24)
            problem(path + ".type", "buff type must be 0 to 24");
        if ((type == 12 || type == 13) && buff.getInt("value_type") != 1)
            problem(path + ".value_type", "a maximum-HP buff must use value_type 1");
        std::string icon = buff.getString("icon");
        if (icon.empty())
            problem(path + ".icon", "buff icon missing");
        else
            requireEntry("Resources.icon", icon, path + ".icon", "icon");
    });
    if (!buffs->getData("slow"))
        problem("SkillData.buff", "the weapon's slowing buff \"slow\" is missing");
}
