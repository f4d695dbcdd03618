#pragma once
// Small predicates and helpers on character records that the battle uses everywhere: dead,
// side, boss, the buff map, healing, HP rate and picking a living target.
//
// Null records are tolerated everywhere: predicates give false, lists skip them, getters give
// 0 or null.
#include "game/data/DataModel.h"

#include <vector>

class CharUtil
{
  public:
    static constexpr int kSelectRandom = 0;
    static constexpr int kSelectMostWounded = 1;

    // "hp" <= 0.
    static bool isDead(const DataModelPtr& c);
    static bool isEnemy(const DataModelPtr& c);
    // "option" has bit 0x01 or 0x80.
    static bool isBoss(const DataModelPtr& c);
    static bool isElite(const DataModelPtr& c);
    static bool isRecovery(const DataModelPtr& c);
    // Not an NPC supporter.
    static bool isMyHero(const DataModelPtr& c);
    // Neither an enemy nor a minion.
    static bool isPlayHero(const DataModelPtr& c);
    // Stores the buff under the decimal text of type, replacing the one there. Type 2 is never
    // stored: it takes its "value" off the active-time gauge "bt_active" (which may go
    // negative).
    static void addBuff(const DataModelPtr& c, int type, const DataModelPtr& buff);
    static DataModelPtr getBuff(const DataModelPtr& c, int type);
    // Frozen (a type-4 buff).
    static bool isDebuffEnable(const DataModelPtr& c);
    // "hp" += amount, never above getMaxHP; brings a character at 0 HP back.
    static void heal(const DataModelPtr& c, int amount);
    // Removes every buff and heals fully.
    static void resetAllBuff(const DataModelPtr& c);
    // resetAllBuff for every hero of the player's party.
    static void resetAllBuffParty();
    // Leaves c unchanged: a character at 0 HP keeps its buffs.
    static void resetBuffDead(const DataModelPtr& c);
    // "hp" / getMaxHP x 100; 0 when the maximum is 0.
    static float getHPRate(const DataModelPtr& c);
    static std::vector<DataModelPtr> getAliveList(const std::vector<DataModelPtr>& list);
    static std::vector<DataModelPtr> getBuffCharacter(const std::vector<DataModelPtr>& list,
                                                      int type);
    static std::vector<DataModelPtr> getAllBuff(const DataModelPtr& c);
    // The timed buffs ("limit_max" > 0).
    static std::vector<DataModelPtr> getLimitTimeBuff(const DataModelPtr& c);
    // One living member: mode 0 a random one, preferring taunting ones (type-7 buff); mode 1
    // the most wounded (lowest HP share, the earlier one on a tie). Null when nobody lives or
    // for another mode.
    static DataModelPtr getAliveSelect(const std::vector<DataModelPtr>& list, int mode);
};
