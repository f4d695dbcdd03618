#pragma once
// The most points one run of each ranking map can earn, for the ranking server, which refuses
// a submitted score above it. Written by the content build as content/ranking-caps.json:
//
//   {"season_maps": [100, 101, 102, 103],
//    "maps": {"100": {"dungeons": [12], "floors": 20, "largest_enemy_score": 247,
//                     "cap": 12345}, ...}}
//
// "season_maps" is the turn the game takes its ranking map in (season s plays
// season_maps[s mod its length]); a map's "cap" is the largest StageDataStore::getRunScoreCap
// of its dungeons. The figures come from the game's own rules over the compiled document.
#include "game/data/DataModel.h"

#include <string>

class RankingScoreCaps
{
  public:
    // The JSON text for the master data document (as the game parses it). Leaves the rules
    // reading the document given.
    static std::string build(const DataModelPtr& master);
};
