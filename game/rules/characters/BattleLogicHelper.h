#pragma once
// Battle-time buff rules: whether a buff takes hold, how much it is worth for a character,
// and the interval step of regeneration and poison.
#include "game/data/DataModel.h"

#include <functional>

class BattleLogicHelper
{
  public:
    // Shows a number over a character: a heal (green) or damage number. The battle passes one
    // bound to the character's view; null shows nothing.
    using NumberView = std::function<void(int amount, bool heal)>;

    // True when the buff takes hold on the target: always for "success_rate" 0; never for a
    // death buff (type 10) with a rate on a boss; else when a uniform integer in [1, 10000] is
    // below rate x 100 (so 100 % succeeds 9999 times in 10000, as the game always did).
    static bool judgeBuff(const DataModelPtr& actor, const DataModelPtr& target,
                          const DataModelPtr& buff);
    // "value_type" 1: "value"; 2: "value" percent of c's maximum HP; anything else 0.
    static float getBuffValue(const DataModelPtr& c, const DataModelPtr& buff);
    // One regeneration and poison step: heals getRegeneValue when positive, then takes
    // getPoisonDamage off "hp" but never below 1 (poison never kills). dt is not used.
    static void updateTimeIntervalBuff(const DataModelPtr& c, float dt, const NumberView& view);
};
