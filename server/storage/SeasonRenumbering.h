#pragma once
// The SQL, the same on both back ends, that carries a database of the first numbering
// (seasons counted from 1) over to seasons counted from 0, as on the wire. Keys hold the
// season, so each key moves through numbers no row has (far below zero) on its way down, and
// no step meets another row's key, in whatever order the rows are visited.
inline constexpr const char* kSeasonsFromZero = R"sql(
UPDATE submissions SET season = season - 1;
UPDATE period_scores SET season = season - 1000001;
UPDATE period_scores SET season = season + 1000000;
UPDATE season_scores SET season = season - 1000001;
UPDATE season_scores SET season = season + 1000000;
UPDATE final_rankings SET season = season - 1000001;
UPDATE final_rankings SET season = season + 1000000;
)sql";
