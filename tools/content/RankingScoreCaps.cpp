/*
 * Works out the ranking caps by running the game's own stage rules over the given master data.
 * build() puts the document into the shared GameContext, gathers the dungeons of each ranking map
 * into a MapCap, and writes the result as indented JSON.
 */
#include "tools/content/RankingScoreCaps.h"

#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <map>
#include <vector>

namespace {

// Each maximum is taken on its own. Dungeons with 20 floors and cap 500, and 30 floors and cap
// 400, give 30 and 500, so cap cannot be worked out again from the other fields.
struct MapCap
{
    std::vector<int> dungeons;
    int floors = 0;
    int largestEnemyScore = 0;
    int64_t cap = 0;
};

} // namespace

std::string RankingScoreCaps::build(const DataModelPtr& master)
{
    GameContext::getInstance().setMasterData(master);
    // Comes after the new document is set and before getDungeonAll(), as a list built from an
    // earlier document would give that document's caps.
    StageDataStore::resetDungeonList();
    // Ordered by number, so the output lists map 100 before 1000 and does not depend on the order
    // of the dungeons.
    std::map<int, MapCap> maps;
    for (const DataModelPtr& dungeon : StageDataStore::getDungeonAll()) {
        int map = dungeon->getInt("map");
        if (map < StageDataStore::kRankingMapBase) {
            continue;
        }
        MapCap& entry = maps[map];
        entry.dungeons.push_back(dungeon->getInt("id"));
        entry.floors = std::max(entry.floors, dungeon->getInt("floor"));
        entry.largestEnemyScore =
            std::max(entry.largestEnemyScore, StageDataStore::getLargestEnemyScore(dungeon));
        entry.cap = std::max(entry.cap, StageDataStore::getRunScoreCap(dungeon));
    }

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> out(buffer);
    out.SetIndent(' ', 2);
    out.StartObject();
    out.Key("season_maps");
    out.StartArray();
    // One full turn of the seasons. These ids do not come from the scan above, so a map without
    // dungeons appears here but not under "maps".
    for (int season = 0; season < GameDataPool::kRankingMaps; ++season) {
        out.Int(GameDataPool::getRankMapIDOfSeason(season));
    }
    out.EndArray();
    out.Key("maps");
    out.StartObject();
    for (const auto& [map, entry] : maps) {
        out.Key(std::to_string(map).c_str());
        out.StartObject();
        out.Key("dungeons");
        out.StartArray();
        for (int id : entry.dungeons) {
            out.Int(id);
        }
        out.EndArray();
        out.Key("floors");
        out.Int(entry.floors);
        out.Key("largest_enemy_score");
        out.Int(entry.largestEnemyScore);
        out.Key("cap");
        out.Int64(entry.cap);
        out.EndObject();
    }
    out.EndObject();
    out.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
