#pragma once
// Buff records: making them from the master data templates ("SkillData.buff.<name>") and
// attaching them to whole sides, plus a few questions about a character's buffs.
//
// A buff record is a DataModel copied from its template: "type", "value", "value_type",
// "limit_time" and "limit_max" (seconds; 0 lasts until removed), "success_rate" (percent,
// 0 = always), "icon", "level", "count". A character holds at most one buff per type, under
// the decimal text of the type in its "buff" map (CharUtil::addBuff).
#include "game/data/DataModel.h"

#include <string>
#include <vector>

class BuffData
{
  public:
    // A deep copy of the template named name, with "value" replaced when value > 0 and a
    // duration of time seconds ("limit_time" and "limit_max"); time 0 takes the template's
    // "limit_time". Null for an empty name or a name without a template.
    static DataModelPtr getBuffData(const std::string& name, double value, double time);
    // Attaches the buff by its target code: 3 every ally (the owner's side), 1 every opponent,
    // 4 the owner only, anything else nobody. The one record is shared by all its holders.
    static void addBuff(const DataModelPtr& buff, int target, const DataModelPtr& owner,
                        const std::vector<DataModelPtr>& allies,
                        const std::vector<DataModelPtr>& opponents);
    static bool enableBuff(const DataModelPtr& c, int type);
    // "count" of the barrier (type 0), 0 without one.
    static int getShieldCount(const DataModelPtr& c);
    // "limit_time" of the type-1 buff, 0 without one.
    static float getTransLimit(const DataModelPtr& c);
    // Leaves c unchanged: passive buffs are replaced when attached again at the next fight.
    static void resetPassiveBuff(const DataModelPtr& c);
};
