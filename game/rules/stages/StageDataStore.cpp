/*
 * Turns the stage records of the master data into dungeons, floor rosters and unlock flags. One
 * shared dungeon list feeds nearly all of it, and the flag vectors are matched to that list by
 * position, so its order carries meaning. A roster is made by scaling level, enemy count and tier
 * to the floor, finding the floor's chapter, and then drawing enemies around a possible boss.
 * Progress such as the current dungeon, floor and clear flags is read from the game's data pool
 * and never written here.
 */
#include "game/rules/stages/StageDataStore.h"

#include "engine/base/Random.h"
#include "game/rules/RuleMath.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/characters/MasterDataWatch.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <algorithm>

namespace {

struct DungeonList
{
    // Kept apart from the list being empty, so that master data without dungeons is not searched
    // again on every call.
    bool built = false;
    std::vector<DataModelPtr> dungeons;
    MasterDataWatch watch;
};

DungeonList& dungeonList()
{
    static DungeonList list;
    return list;
}

// Hands out a reference to the shared list. A later call may clear and refill it when the master
// data changes, so do not hold the reference, or an iterator into it, across such a change.
const std::vector<DataModelPtr>& dungeons()
{
    DungeonList& list = dungeonList();
    // Must come before the test of built, or a list from old master data would be returned.
    if (list.watch.changed()) {
        list.built = false;
        list.dungeons.clear();
    }
    if (list.built) {
        return list.dungeons;
    }
    // Set before the data is read, so absent master data also counts as built: the list stays
    // empty until the watch reports a change or resetDungeonList is called.
    list.built = true;
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    DataModelPtr stages = master ? master->getData("Stage.Stage") : nullptr;
    for (int i = 1; stages && i <= StageDataStore::kMaxDungeons; ++i) {
        DataValuePtr entry = stages->get(std::to_string(i), true);
        if (!entry || !entry->isModel()) {
            break;
        }
        // The clone lets the three added fields be written without changing the master record.
        // Note that the setters take the value first and the key second.
        DataModelPtr dungeon = entry->modelValue()->clone();
        dungeon->setInt(dungeon->getInt("lv_min_normal"), "lv_min");
        dungeon->setInt(dungeon->getInt("lv_max_normal"), "lv_max");
        dungeon->setString(dungeon->getString("name"), "name_org");
        list.dungeons.push_back(dungeon);
    }
    return list.dungeons;
}

DataModelPtr masterModel(const std::string& path)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getData(path) : nullptr;
}

// The "Stage.Map" records accepted by keep, by "id" ascending.
template <typename Keep> std::vector<DataModelPtr> mapsWhere(Keep&& keep)
{
    std::vector<DataModelPtr> maps;
    if (DataModelPtr section = masterModel("Stage.Map")) {
        section->forEach([&](std::string_view, const DataValuePtr& value) {
            if (value->isModel() && keep(*value->modelValue())) {
                maps.push_back(value->modelValue());
            }
        });
    }
    // Ids are compared as numbers, so 9 comes before 10. Maps with equal ids keep the order in
    // which forEach met them.
    std::stable_sort(maps.begin(), maps.end(), [](const DataModelPtr& a, const DataModelPtr& b) {
        return a->getDouble("id") < b->getDouble("id");
    });
    return maps;
}

} // namespace

void StageDataStore::resetDungeonList()
{
    // Replaces the watch along with the list and the built flag, so nothing of the old state
    // remains.
    dungeonList() = DungeonList();
}

std::vector<DataModelPtr> StageDataStore::getDungeonWithMap(int map)
{
    std::vector<DataModelPtr> result;
    for (const DataModelPtr& dungeon : dungeons()) {
        if (map == -1 || dungeon->getInt("map") == map) {
            result.push_back(dungeon);
        }
    }
    return result;
}

std::vector<DataModelPtr> StageDataStore::getDungeonAll(bool, int)
{
    // The vector is a copy, but its pointers lead to the same records as the shared list, so a
    // change to a record is seen by every other caller.
    return dungeons();
}

DataModelPtr StageDataStore::getDungeonInfo(const std::string& id)
{
    for (const DataModelPtr& dungeon : dungeons()) {
        if (dungeon->getString("id") == id) {
            return dungeon;
        }
    }
    return nullptr;
}

std::vector<int> StageDataStore::getBossFloor(const DataModelPtr& dungeon)
{
    // With 10 floors the quarter is 2.5, and the results 1.5, 4, 6.5 and 9 are cut to floors 1, 4,
    // 6 and 9, counted from 0. A null dungeon or one without floors gives -1 four times.
    float quarter = static_cast<float>(dungeon ? dungeon->getInt("floor") : 0) * 0.25f;
    std::vector<int> floors;
    for (int k = 1; k <= 4; ++k) {
        floors.push_back(RuleMath::truncate(quarter * static_cast<float>(k) - 1.0));
    }
    return floors;
}

bool StageDataStore::isLastFloor(const DataModelPtr& dungeon)
{
    int floors = dungeon ? dungeon->getInt("floor") : 0;
    // Floors count from 0, so the last of 10 is 9. A null dungeon has the limit -1, which makes
    // floor 0 count as the last.
    return GameContext::getInstance().getPool().getInt("dg_floor") >= floors - 1;
}

std::vector<DataModelPtr> StageDataStore::getChapterData(const DataModelPtr& dungeon)
{
    std::vector<DataModelPtr> chapters;
    DataModelPtr section = masterModel("Stage.Chapter");
    for (int k = 1; dungeon && section && k <= kMaxDungeons; ++k) {
        std::string key = dungeon->getString("ch" + std::to_string(k));
        DataValuePtr entry = key.empty() ? nullptr : section->get(key, true);
        if (!entry || !entry->isModel()) {
            break;
        }
        chapters.push_back(entry->modelValue());
    }
    return chapters;
}

std::vector<std::string> StageDataStore::getActChapterName(const DataModelPtr& dungeon)
{
    std::vector<std::string> names;
    for (const DataModelPtr& chapter : getChapterData(dungeon)) {
        names.push_back(GameContext::getInstance().getLanguage(chapter->getString("name")));
    }
    return names;
}

DataModelPtr StageDataStore::getCurrentChapter(const DataModelPtr& dungeon, int floor)
{
    std::vector<DataModelPtr> chapters = getChapterData(dungeon);
    std::vector<int> bossFloors = getBossFloor(dungeon);
    // Chapters and boss floors are paired by index below, so a different number of chapters cannot
    // be matched.
    if (chapters.size() != bossFloors.size()) {
        return nullptr;
    }
    for (size_t i = 0; i < bossFloors.size(); ++i) {
        // The boss floors ascend, so the first hit is the right chapter: with 40 floors they are
        // 9, 19, 29 and 39, and floor 10 falls in the second chapter.
        if (bossFloors[i] >= floor) {
            return chapters[i];
        }
    }
    return nullptr;
}

std::vector<DataModelPtr> StageDataStore::getBossData(const DataModelPtr& dungeon)
{
    std::vector<DataModelPtr> bosses;
    for (const DataModelPtr& chapter : getChapterData(dungeon)) {
        // A boss that cannot be created is skipped, so the result may be shorter than the chapter
        // list and its indices need not match.
        if (DataModelPtr boss =
                CharacterDataStore::createEnemyWithID(chapter->getString("boss"), 1, 0)) {
            bosses.push_back(boss);
        }
    }
    return bosses;
}

int StageDataStore::getFloorValue(int lo, int hi, int floor, int floors)
{
    // A dungeon without floors has only its first value (the step would divide 0 by 0).
    if (floors <= 0) {
        return lo;
    }
    // Splits the floors evenly among the values from lo to hi. For 1 to 5 over 10 floors a step is
    // 2 floors long: floor 0 gives 1, and floor 9 gives 1 + 4.5, cut to 5.
    float perStep = static_cast<float>(floors) / static_cast<float>(hi - lo + 1);
    return RuleMath::truncate(static_cast<float>(lo) + static_cast<float>(floor) / perStep);
}

std::vector<DataModelPtr> StageDataStore::getEnemy(const DataModelPtr& dungeon, int floor)
{
    if (!dungeon) {
        return {};
    }
    int floors = dungeon->getInt("floor");
    // The inner maximum keeps the upper bound at 0 for a dungeon without floors, so f never
    // becomes negative.
    int f = std::min(std::max(floor, 0), std::max(floors - 1, 0));
    int level = getFloorValue(dungeon->getInt("lv_min"), dungeon->getInt("lv_max"), f, floors);
    int enemies = getFloorValue(dungeon->getInt("en_min"), dungeon->getInt("en_max"), f, floors);
    int tier = getFloorValue(dungeon->getInt("tier_min"), dungeon->getInt("tier_max"), f, floors);
    int rift = GameContext::getInstance().getPool().getInt("rift_level");

    DataModelPtr chapter = getCurrentChapter(dungeon, f);
    std::vector<int> bossFloors = getBossFloor(dungeon);
    bool bossFloor = std::find(bossFloors.begin(), bossFloors.end(), f) != bossFloors.end();
    DataModelPtr boss;
    if (bossFloor && chapter) {
        boss = CharacterDataStore::createEnemyWithID(chapter->getString("boss"), level, rift);
    }
    int minimum = dungeon->getInt("en_min");
    // With en_min 3 and a scaled count of 5 the draw adds 0 to 4, giving 3 to 7 enemies.
    // floorShape in StageScoreCaps.cpp repeats this range and the boss rule below, so a change
    // here must be made there too or the score caps no longer fit.
    int count = minimum + Random::getInstance().nextInt(0, enemies + 2 - minimum);
    // Tests the created boss and not the floor, so an elite chapter may still bring an elite on a
    // boss floor when no boss could be made.
    bool eliteAllowed = chapter && !boss && chapter->getInt("is_elite") == 1;
    std::vector<DataModelPtr> roster = CharacterDataStore::createEnemys(
        level, tier, count, dungeon->getInt("btflag"), eliteAllowed ? 1 : 0);
    if (boss) {
        // The boss takes the place of the first enemy in a full roster, so 11 enemies stay 11.
        // Smaller rosters grow by one.
        if (roster.size() >= 11) {
            roster.erase(roster.begin());
        }
        roster.insert(roster.begin(), boss);
    }
    return roster;
}

std::vector<DataModelPtr> StageDataStore::getEnemyWithCurrentDungeon()
{
    GameDataPool& pool = GameContext::getInstance().getPool();
    DataModelPtr dungeon = getDungeonInfo(pool.getString("dg_id"));
    return dungeon ? getEnemy(dungeon, pool.getInt("dg_floor")) : std::vector<DataModelPtr>();
}

std::vector<bool> StageDataStore::getClearState(int level)
{
    GameDataPool& pool = GameContext::getInstance().getPool();
    if (level == -1) {
        level = pool.getLevel();
    }
    DataModelPtr cleared = pool.getData("dg_clear_" + std::to_string(level));
    std::vector<bool> states;
    for (const DataModelPtr& dungeon : dungeons()) {
        // A missing clear record, or a dungeon without a flag in it, counts as not cleared.
        DataValuePtr flag = cleared ? cleared->get(dungeon->getString("id"), true) : nullptr;
        states.push_back(flag && flag->toInt(0) == 1);
    }
    return states;
}

std::vector<bool> StageDataStore::getUnlockState()
{
    std::vector<bool> cleared = getClearState(-1);
    const std::vector<DataModelPtr>& list = dungeons();
    std::vector<bool> open;
    for (size_t i = 0; i < list.size(); ++i) {
        // Both vectors follow the dungeon list, so cleared[i - 1] is the dungeon before this one.
        // If just the first of three ordinary dungeons is cleared, the first two are open and the
        // third is closed.
        open.push_back(i == 0 || isRankingDungeon(list[i]) || cleared[i - 1]);
    }
    return open;
}

std::vector<bool> StageDataStore::getLevelUnlockState()
{
    std::vector<bool> normal = getClearState(0);
    std::vector<bool> hard = getClearState(1);
    // Looks at the last entry of the list, whatever kind of dungeon it is. The test for empty is
    // needed because back() on an empty vector is undefined.
    bool lastNormal = !normal.empty() && normal.back();
    bool lastHard = !hard.empty() && hard.back();
    return {true, lastNormal, lastHard};
}

std::vector<DataModelPtr> StageDataStore::getNormalMapList()
{
    return mapsWhere([](const DataModel& map) { return map.getInt("is_rank") == 0; });
}

std::vector<int> StageDataStore::getMapUnlockState()
{
    std::vector<bool> cleared = getClearState(-1);
    // Index 4 is the fifth dungeon, and the size check covers shorter lists. The flags are those
    // of the current difficulty level, so the second map can be closed again after a change of
    // level.
    bool fifthCleared = cleared.size() > 4 && cleared[4];
    std::vector<int> open;
    size_t count = getNormalMapList().size();
    for (size_t i = 0; i < count; ++i) {
        // The || binds tighter than the ?:, so the whole condition selects between 1 and 0.
        open.push_back(i == 0 || (i == 1 && fifthCleared) ? 1 : 0);
    }
    return open;
}

std::vector<DataModelPtr> StageDataStore::getRadarMapList()
{
    GameDataPool& pool = GameContext::getInstance().getPool();
    if (!pool.isRadarUnlock()) {
        return {};
    }
    int target = pool.getNowRankMapID();
    return mapsWhere([target](const DataModel& map) {
        return map.getInt("is_rank") == 1 && map.getInt("id") == target;
    });
}
