#pragma once
// The stage rules: the dungeon list, boss floors and chapters, the enemy roster of a floor,
// clear and unlock states per difficulty level, the normal maps and the season's ranking map.
//
// Static members only. The dungeon list is built from the master data "Stage.Stage.1",
// "Stage.Stage.2", ... (up to the first missing number, at most 98) on first use and kept;
// each record is a copy with "lv_min", "lv_max" and "name_org" added. Chapters, maps and
// clear flags are read fresh on every call. Dungeon ids are compared as text.
//
// Missing data never fails: an unknown dungeon gives null or an empty list, a dungeon whose
// chapter count is not four has no chapter bosses and no elites.
#include "game/data/DataModel.h"

#include <string>
#include <vector>

class StageDataStore
{
  public:
    static constexpr int kMaxDungeons = 98;
    static constexpr int kRankingMapBase = 100;
    // The highest rift level a player can pick for a rift dungeon.
    static constexpr int kMaxRiftLevel = 15;

    // Ranking maps have ids from kRankingMapBase; a ranking dungeon lies on one (a null
    // dungeon is none).
    static bool isRankingMap(int map) { return map >= kRankingMapBase; }
    static bool isRankingDungeon(const DataModelPtr& dungeon)
    {
        return dungeon && isRankingMap(dungeon->getInt("map"));
    }

    // Forgets the dungeon list so that the next call builds it from the current master data
    // (the loader calls it after reading the master data; tests after changing it).
    static void resetDungeonList();

    // The dungeons of a map in list order; map -1 gives all of them.
    static std::vector<DataModelPtr> getDungeonWithMap(int map);
    // Every dungeon (both arguments are ignored).
    static std::vector<DataModelPtr> getDungeonAll(bool flag = false, int value = 0);
    // The first dungeon whose "id" reads as that text, or null.
    static DataModelPtr getDungeonInfo(const std::string& id);
    // The four chapter boss floors: (int)(floors x 0.25 x k - 1) for k = 1 ... 4; the last one
    // is the last floor.
    static std::vector<int> getBossFloor(const DataModelPtr& dungeon);
    // The save document's "dg_floor" is the dungeon's last floor (or beyond).
    static bool isLastFloor(const DataModelPtr& dungeon);
    // "Stage.Chapter.<chN>" for "ch1", "ch2", ... up to the first empty or unknown key.
    static std::vector<DataModelPtr> getChapterData(const DataModelPtr& dungeon);
    static std::vector<std::string> getActChapterName(const DataModelPtr& dungeon);
    // The chapter whose boss floor is the first at or after the floor; null without four
    // chapters or beyond the last boss floor.
    static DataModelPtr getCurrentChapter(const DataModelPtr& dungeon, int floor);
    // The chapter bosses at level 1, for display.
    static std::vector<DataModelPtr> getBossData(const DataModelPtr& dungeon);
    // The value of floor f on a climb from lo (first floor) to hi (last floor); lo for a
    // dungeon without floors.
    static int getFloorValue(int lo, int hi, int floor, int floors);
    // The enemy roster of a floor (clamped into the dungeon): the chapter boss in front on a
    // boss floor (the roster then keeps at most 10 others), an elite possible on the other
    // floors of an elite chapter.
    static std::vector<DataModelPtr> getEnemy(const DataModelPtr& dungeon, int floor);
    // The most ranking points the defeats of one floor can pay, whatever getEnemy draws: its
    // largest roster, every enemy at the floor's level with the highest tier it may have (the
    // chapter boss with its own), at the highest rift level in a rift dungeon.
    static int64_t getFloorScoreCap(const DataModelPtr& dungeon, int floor);
    // The most points one run of the dungeon can earn: every floor from the first to the last
    // at its cap (a run never plays a floor twice: a loss ends it).
    static int64_t getRunScoreCap(const DataModelPtr& dungeon);
    // The largest points one enemy of the dungeon can pay (a figure for people).
    static int getLargestEnemyScore(const DataModelPtr& dungeon);
    // The roster of "dg_id" and "dg_floor"; empty for an unknown dungeon.
    static std::vector<DataModelPtr> getEnemyWithCurrentDungeon();
    // One flag per dungeon: cleared at the difficulty level (-1: the current one).
    static std::vector<bool> getClearState(int level);
    // One flag per dungeon, current level: the first and ranking dungeons are always open,
    // every other one when the dungeon before it is cleared.
    static std::vector<bool> getUnlockState();
    // Level 0 always; level 1 and 2 when the last dungeon is cleared on the level below.
    static std::vector<bool> getLevelUnlockState();
    // The "Stage.Map" records with "is_rank" 0, by "id" ascending.
    static std::vector<DataModelPtr> getNormalMapList();
    // One int (1 open, 0 closed) per normal map: the first is open, the second after the fifth
    // dungeon is cleared, any further one is closed.
    static std::vector<int> getMapUnlockState();
    // The ranking map of the current season (id 100 + season remainder 4) while ranking play
    // is unlocked; otherwise empty.
    static std::vector<DataModelPtr> getRadarMapList();
};
