/*
 * Reads the score caps of the ranking maps from a JSON file and answers how many points a season
 * allows. load() collects into local containers and replaces the members at the very end, so a
 * failed load leaves the earlier caps as they were. capOf() goes from season to map with mapOf()
 * and from map to cap with mapCap(). There is no lock, so load() must not run beside the lookups.
 */
#include "server/ScoreCaps.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <fstream>
#include <sstream>

bool ScoreCaps::load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the score caps " + path +
                " (the content build writes content/ranking-caps.json; give score_caps "
                "\"\" to run without them)";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    auto refuse = [&](const std::string& why) {
        error = path + ": " + why;
        return false;
    };
    if (doc.HasParseError() || !doc.IsObject()) {
        return refuse("not a JSON object");
    }
    auto seasons = doc.FindMember("season_maps");
    auto maps = doc.FindMember("maps");
    if (seasons == doc.MemberEnd() || !seasons->value.IsArray() || seasons->value.Empty() ||
        maps == doc.MemberEnd() || !maps->value.IsObject() || maps->value.ObjectEmpty()) {
        return refuse("needs a non-empty \"season_maps\" list and \"maps\" object");
    }
    std::vector<int> seasonMaps;
    for (const auto& map : seasons->value.GetArray()) {
        if (!map.IsInt()) {
            return refuse("\"season_maps\" holds map ids (integers)");
        }
        seasonMaps.push_back(map.GetInt());
    }
    std::map<int, int64_t> caps;
    int64_t largest = 0;
    for (auto it = maps->value.MemberBegin(); it != maps->value.MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        auto cap = it->value.IsObject() ? it->value.FindMember("cap") : it->value.MemberEnd();
        char* end = nullptr;
        long map = std::strtol(name.c_str(), &end, 10);
        // The whole name must be a number: "12" passes and "12a" does not. The empty name is
        // tested apart, because strtol leaves end at the terminator there too.
        if (name.empty() || *end != '\0' || !it->value.IsObject() ||
            cap == it->value.MemberEnd() || !cap->value.IsInt64() || cap->value.GetInt64() < 0) {
            return refuse("map \"" + name + "\" needs an id as its name and a \"cap\" of 0 or more");
        }
        caps[static_cast<int>(map)] = cap->value.GetInt64();
        largest = std::max(largest, cap->value.GetInt64());
    }
    seasonMaps_ = std::move(seasonMaps);
    caps_ = std::move(caps);
    largest_ = largest;
    return true;
}

int ScoreCaps::mapOf(int season) const
{
    if (seasonMaps_.empty() || season < 0) {
        return 0;
    }
    // Seasons cycle through the list: with 3 maps, season 4 takes index 4 % 3 = 1.
    return seasonMaps_[static_cast<size_t>(season) % seasonMaps_.size()];
}

int64_t ScoreCaps::mapCap(int map) const
{
    auto it = caps_.find(map);
    return it != caps_.end() ? it->second : largest_;
}

int64_t ScoreCaps::capOf(int season) const
{
    // Tested first because largest_ is 0 while nothing is loaded, and mapCap() would then give a
    // cap of 0 instead of none.
    if (caps_.empty()) {
        return kNoCap;
    }
    int64_t cap = mapCap(mapOf(season));
    // Season 0 has no predecessor. With a cap of 500 on this season's map and 800 on the last
    // one's, the answer is 800.
    if (season > 0) {
        cap = std::max(cap, mapCap(mapOf(season - 1)));
    }
    return cap;
}
