#pragma once
// Who an action record hits or helps. Friends are the actor's own side, foes the other side.
// The target type comes from SkillDataStoreV2::getTargetType (equipment may widen a
// single-target skill):
//   0 one foe: the most wounded when the record's "attribute" is 2, else a random one
//     (taunters first);
//   1 every living foe in list order;
//   2 one friend: the most wounded when the record's "effect" is 1 (heal), else random;
//   3 every living friend in list order, and fallen play heroes too when the actor's items
//     allow resurrection;
//   4 the actor itself, dead or alive;
//   5 every living foe, then every living friend;
//   anything else nobody.
#include "game/data/DataModel.h"

#include <vector>

class BattleTargetSelector
{
  public:
    static std::vector<DataModelPtr> select(const DataModelPtr& actor, const DataModelPtr& record,
                                            const std::vector<DataModelPtr>& friends,
                                            const std::vector<DataModelPtr>& foes);
};
