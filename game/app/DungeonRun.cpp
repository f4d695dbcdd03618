/*
 * Checks and records the choice of dungeon, floor and rift level, then has the director open the
 * first battle. start() takes its refusals from prepare(), whose checks come before its first
 * write, so a refused run leaves the stored choice as it was.
 */
#include "game/app/DungeonRun.h"

#include "game/app/GameDirector.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameDataPool.h"

bool DungeonRun::start(const std::string& dungeonId, int floor, int rift)
{
    if (!prepare(dungeonId, floor, rift)) {
        return false;
    }
    GameDirector& director = GameDirector::getInstance();
    director.startBattle(true, floor);
    director.sendAnalyticsDungeonIn(StageDataStore::getDungeonInfo(dungeonId));
    return true;
}

bool DungeonRun::prepare(const std::string& dungeonId, int floor, int rift)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr dungeon = StageDataStore::getDungeonInfo(dungeonId);
    if (!dungeon || pool.getMyParty().empty()) {
        return false;
    }
    pool.setString(dungeonId, "dg_id");
    pool.setInt(floor, "dg_floor");
    pool.setInt(rift, "rift_level");
    // Rift 0 leaves the remembered level alone: after a run at 3, a run at 0 keeps 3 here.
    if (rift > 0) {
        pool.setInt(rift, "rift_level_old");
    }
    riftLevel_ = rift;
    if (pool.getMyParty().size() < GameDataPool::kPartySize) {
        CharacterDataStore::createNPCParty();
    }
    return true;
}
