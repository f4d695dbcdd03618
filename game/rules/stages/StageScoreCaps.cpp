// The ceilings of ranking points, from the same rules that build a floor's roster
// (StageDataStore::getEnemy) and price a defeat (CharacterDataStore::getEnemyScore). The ranking
// server refuses a submitted run above its map's ceiling, so each bound here must hold for
// every draw the roster can make.
#include "game/rules/stages/StageDataStore.h"

#include "game/rules/characters/CharacterDataStore.h"

#include <algorithm>

namespace {

struct FloorShape
{
    int level = 0;
    int count = 0;   // the most ordinary enemies the roster may draw
    int tier = 0;    // the highest tier they may have
    int bossTier = -1; // the chapter boss's tier; -1 without a boss
};

FloorShape floorShape(const DataModelPtr& dungeon, int floor)
{
    int floors = dungeon->getInt("floor");
    int f = std::min(std::max(floor, 0), std::max(floors - 1, 0));
    FloorShape shape;
    shape.level = StageDataStore::getFloorValue(dungeon->getInt("lv_min"), dungeon->getInt("lv_max"),
                                                f, floors);
    shape.tier = StageDataStore::getFloorValue(dungeon->getInt("tier_min"),
                                               dungeon->getInt("tier_max"), f, floors);
    // getEnemy draws en_min + [0, enemies + 2 - en_min] (en_min alone when that is empty).
    int enemies = StageDataStore::getFloorValue(dungeon->getInt("en_min"),
                                                dungeon->getInt("en_max"), f, floors);
    shape.count = std::max(dungeon->getInt("en_min"), enemies + 2);
    std::vector<int> bossFloors = StageDataStore::getBossFloor(dungeon);
    DataModelPtr chapter = StageDataStore::getCurrentChapter(dungeon, f);
    if (chapter && std::find(bossFloors.begin(), bossFloors.end(), f) != bossFloors.end()) {
        for (const CharacterDataStore::enemyst& row : CharacterDataStore::getEnemyTable()) {
            if (row.id == chapter->getString("boss")) {
                shape.bossTier = row.tier;
                break;
            }
        }
    }
    if (shape.bossTier >= 0 && shape.count >= 11) {
        --shape.count; // a roster of 11 or more gives up its first enemy to the boss
    }
    return shape;
}

int riftOf(const DataModelPtr& dungeon)
{
    return dungeon->getInt("rift") != 0 ? StageDataStore::kMaxRiftLevel : 0;
}

// The most one ordinary enemy of the floor pays: the candidates getEnemy draws from, at the
// floor's level (a drawn level is never above it), at least level 1.
int64_t largestOrdinary(const DataModelPtr& dungeon, const FloorShape& shape)
{
    int64_t largest = 0;
    int level = std::max(1, shape.level);
    for (const CharacterDataStore::enemyst& row : CharacterDataStore::getEnemyTable()) {
        if (row.tier <= shape.tier && (row.group & dungeon->getInt("btflag")) != 0) {
            largest = std::max<int64_t>(
                largest, CharacterDataStore::getEnemyScore(row.tier, level, dungeon, riftOf(dungeon)));
        }
    }
    return largest;
}

int64_t bossScore(const DataModelPtr& dungeon, const FloorShape& shape)
{
    if (shape.bossTier < 0) {
        return 0;
    }
    return std::max(0, CharacterDataStore::getEnemyScore(shape.bossTier, std::max(1, shape.level),
                                                         dungeon, riftOf(dungeon)));
}

} // namespace

int64_t StageDataStore::getFloorScoreCap(const DataModelPtr& dungeon, int floor)
{
    if (!dungeon) {
        return 0;
    }
    FloorShape shape = floorShape(dungeon, floor);
    return shape.count * largestOrdinary(dungeon, shape) + bossScore(dungeon, shape);
}

int64_t StageDataStore::getRunScoreCap(const DataModelPtr& dungeon)
{
    int64_t cap = 0;
    for (int f = 0; dungeon && f < std::max(1, dungeon->getInt("floor")); ++f) {
        cap += getFloorScoreCap(dungeon, f);
    }
    return cap;
}

int StageDataStore::getLargestEnemyScore(const DataModelPtr& dungeon)
{
    int64_t largest = 0;
    for (int f = 0; dungeon && f < std::max(1, dungeon->getInt("floor")); ++f) {
        FloorShape shape = floorShape(dungeon, f);
        largest = std::max({largest, largestOrdinary(dungeon, shape), bossScore(dungeon, shape)});
    }
    return static_cast<int>(largest);
}
