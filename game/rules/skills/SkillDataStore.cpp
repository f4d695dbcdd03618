// Learned skill levels, level costs, button pictures and categories.
#include "game/rules/skills/SkillDataStore.h"

#include "game/rules/RuleMath.h"
#include "game/state/GameContext.h"

#include <algorithm>

int SkillDataStore::getCustomLevel(const DataModelPtr& hero, const std::string& id)
{
    DataModelPtr custom = hero ? hero->getData("custom") : nullptr;
    if (!custom || id.empty()) {
        return 0;
    }
    // The id is looked up as one plain key, not as a path, so an id may hold any character.
    DataValuePtr level = custom->get(id, true);
    return level ? level->toInt(0) : 0;
}

bool SkillDataStore::addCustomLevel(const DataModelPtr& skill, const DataModelPtr& hero,
                                    bool restart)
{
    if (!skill || !hero) {
        return false;
    }
    // The level comes from the record, not from the hero's "custom" map, so the caller must write
    // the learned level into it first, as addSkillLevel does on a clone.
    int level = skill->getInt("level");
    if (level >= skill->getInt("max_level")) {
        return false;
    }
    int cost = getNeedPoint(skill);
    if (hero->getInt("skill_point") < cost) {
        return false;
    }
    // Both refusals lie above this first write, so a false result leaves the hero unchanged.
    hero->setInt(hero->getInt("skill_point") - cost, "skill_point");
    DataModelPtr custom = hero->getData("custom");
    if (!custom) {
        custom = DataModel::create();
        hero->setData(custom, "custom");
    }
    // With restart the stored level is 1, yet the cost was still worked out from the record's
    // current level.
    custom->setInt(restart ? 1 : level + 1, skill->getString("id"));
    return true;
}

int SkillDataStore::getNeedPoint(const DataModelPtr& skill)
{
    // With a step of 2, levels 0 and 1 cost 1 point, level 2 costs 3 and level 3 costs 1 + 2 * 2 =
    // 5.
    int add = RuleMath::truncate(GameContext::getInstance().getGameBalanceValue("SKILL_REQ_ADD"));
    int level = skill ? skill->getInt("level") : 0;
    if (level <= 1) {
        return 1;
    }
    // A negative step in the content would make learning pay points back; cost stays >= 1.
    return std::max(1, 1 + (level - 1) * add);
}

std::string SkillDataStore::getButtonFileName(const DataModelPtr& skill)
{
    std::string file = "res/button/tessel_spicon_001-001.png";
    if (!skill) {
        return file;
    }
    int type = skill->getInt("type");
    switch (getSkillCategory(type)) {
    case 0:
        file = "res/button/tessel_spicon_001-012.png";
        break;
    case 1:
        file = skill->getInt("attribute") != 0 ? "res/button/tessel_spicon_001-c04-060.png"
                                               : "res/button/tessel_spicon_001-001.png";
        break;
    case 2:
    case 4:
        file = "res/button/tessel_spicon_001-c05-058.png";
        break;
    case 3:
        file = "res/button/tessel_spicon_001-004.png";
        break;
    default:
        break;
    }
    // Type 18 belongs to category 3, so this must follow the switch to replace the picture chosen
    // there.
    if (type == 18) {
        file = "res/button/tessel_spicon_001-003.png";
    }
    return file;
}

int SkillDataStore::getSkillCategory(int type)
{
    // Indexed by type: 0 gives category 0, types 12, 18 and 21 give 3, 22 gives 4, 23 gives 2 and
    // the rest give 1.
    static constexpr int kCategories[24] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                            3, 1, 1, 1, 1, 1, 3, 1, 1, 3, 4, 2};
    if (type < 0 || type > 23) {
        return 1;
    }
    return kCategories[type];
}

int SkillDataStore::getSkillAttribute(const DataModelPtr& skill)
{
    return skill ? skill->getInt("attribute") : 0;
}
