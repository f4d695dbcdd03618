#pragma once
// The skill services that the skill rules, the battle and the skill screens share: the store
// of learned skill levels on a hero, the skill-point cost of the next level, the charge time
// of a super skill, and the button picture of a skill.
//
// Static members only. Learned levels live in the hero's "custom" map: the id of a skill's
// level-1 record -> learned level (absent: not learned, level 0). A null hero or skill reads
// as nothing learned, costs 1 and changes nothing.
#include "game/data/DataModel.h"

#include <string>

class SkillDataStore
{
  public:
    // Learned level of the skill whose level-1 id is id; 0 when not learned.
    static int getCustomLevel(const DataModelPtr& hero, const std::string& id);
    // skill is a record whose "level" is the hero's learned level and whose "id" is the
    // level-1 id. Unless the level is at "max_level" or the hero's "skill_point" is below the
    // cost, spends the cost and stores the new level (1 with restart, else "level" + 1).
    // Returns true when the level was stored.
    static bool addCustomLevel(const DataModelPtr& skill, const DataModelPtr& hero, bool restart);
    // Points needed to go beyond the record's "level": 1 up to level 1, then
    // 1 + (level - 1) x (int)"SKILL_REQ_ADD"; never below 1.
    static int getNeedPoint(const DataModelPtr& skill);
    // Charge time in seconds: "cooldown" less the owner's item cooldown reduction; when the
    // reduction brings it to 0 or below, 2 seconds.
    static float getSkillCooldown(const DataModelPtr& skill, const DataModelPtr& owner);
    // Picture file of the skill's button, chosen by its category and "attribute".
    static std::string getButtonFileName(const DataModelPtr& skill);
    // Category of a skill "type" 0 ... 23; 1 for any other type.
    static int getSkillCategory(int type);
    static int getSkillAttribute(const DataModelPtr& skill);
};
