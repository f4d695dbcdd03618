#pragma once
// The most points one run can earn on each season's ranking map, read at start from the file
// the content build writes (content/ranking-caps.json, see tools/content/RankingScoreCaps.h).
// A score above its season's cap cannot come from the game and is refused.
//
// A run that began in the last minutes of a season is submitted in the next one, on the map
// of the season before: the cap of a season is the larger of its own map's and the previous
// season's map's. A season whose map the file does not list gets the largest cap of the file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ScoreCaps
{
  public:
    static constexpr int64_t kNoCap = INT64_MAX;

    // No file: every season kNoCap.
    ScoreCaps() = default;
    // Reads the file; false with a message that names it when it cannot be read or is not of
    // the form above.
    bool load(const std::string& path, std::string& error);

    // The most points one submission may carry in season (>= 0).
    int64_t capOf(int season) const;
    // The ranking map the game plays in season.
    int mapOf(int season) const;
    bool empty() const { return caps_.empty(); }

  private:
    int64_t mapCap(int map) const;

    std::vector<int> seasonMaps_;
    std::map<int, int64_t> caps_;
    int64_t largest_ = 0;
};
