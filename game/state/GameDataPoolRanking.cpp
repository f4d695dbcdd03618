// The ranking state of the save document: the rankings and season figures of the server's
// answers and the season rewards.
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/state/RankingDocument.h"

#include <algorithm>
#include <cstdio>

namespace {

// The name of a ranking document in an answer: prefix, season and period ("ranking_3_2").
std::string documentName(const char* prefix, int season, int period)
{
    // The longest name built here fits: "prev_ranking" (12) plus two underscores and two ints of
    // at most 11 characters makes 36, and one more for the terminator. A much longer prefix would
    // be cut silently by snprintf.
    char name[64];
    std::snprintf(name, sizeof name, "%s_%d_%d", prefix, season, period);
    return name;
}

} // namespace

// Joins the prefix and the season with nothing between them, so "x_" with season 3 gives "x_3". A
// prefix has to bring its own separator.
std::string GameDataPool::rankFlag(const char* prefix, int season)
{
    return prefix + std::to_string(season);
}

// Stores the previous and the current ranking independently of each other: an answer that carries
// just one of them updates that one and leaves the other as it was saved.
void GameDataPool::setRankingData(const DataModelPtr& answer)
{
    if (!answer) {
        return;
    }
    int prevSeason = answer->getInt("prev_season", -1);
    int prevPeriod = answer->getInt("prev_period", -1);
    if (prevSeason >= 0 && prevPeriod >= 0) {
        DataModelPtr previous = RankingDocument::fromAnswer(
            answer->getData(documentName("prev_ranking", prevSeason, prevPeriod)));
        if (previous) {
            // The model is created only once there is a document to put in it, and season and
            // period are written together with the document, so they describe the list stored
            // beside them.
            DataModelPtr rankings = getOrCreateModel("ranking_data");
            rankings->setData(previous, "prev_ranking");
            rankings->setInt(prevSeason, "prev_season");
            rankings->setInt(prevPeriod, "prev_period");
        }
    }
    int season = answer->getInt("season", -1);
    int period = answer->getInt("period", -1);
    // Leaving here keeps whatever the previous-season half has already stored.
    if (season == -1 || period == -1) {
        return;
    }
    DataModelPtr current =
        RankingDocument::fromAnswer(answer->getData(documentName("ranking", season, period)));
    if (current) {
        DataModelPtr rankings = getOrCreateModel("ranking_data");
        rankings->setData(current, "current_ranking");
        rankings->setInt(season, "season");
        rankings->setInt(period, "period");
        // Copied up beside season and period, so the date can be read without opening the
        // document. It is 0 when the answer had no usable date.
        rankings->setInt(current->getInt("create_date", 0), "create_date");
    }
}

// Takes the larger of the season of the stored ranking and the one from setGAECommonInfo. With a
// ranking of season 3 and a current_season of 4 the result is 4; with neither it is 0.
int GameDataPool::getCurrentSeason() const
{
    int ranked = getInt("ranking_data.season", 0);
    return has("current_season") ? std::max(ranked, getInt("current_season", 0)) : ranked;
}

// A figure missing from the answer is written as 0 over the saved one. For the season this cannot
// pull getCurrentSeason below the stored ranking's season, because that takes the maximum.
void GameDataPool::setGAECommonInfo(const DataModelPtr& answer)
{
    if (!answer) {
        return;
    }
    setInt(answer->getInt("season", 0), "current_season");
    setInt(answer->getInt("end_date", 0), "season_end_date");
    setInt(answer->getInt("score", 0), "ranking_score");
}

// Returns the stored rows in their saved order, or an empty list when the document is absent. The
// season and period keys are tested for presence only; their values are not compared with
// anything.
std::vector<DataModelPtr> GameDataPool::rankingEntries(const char* document, const char* season,
                                                       const char* period) const
{
    std::vector<DataModelPtr> entries;
    DataModelPtr rankings = getData("ranking_data");
    if (!rankings || !rankings->has(season) || !rankings->has(period)) {
        return entries;
    }
    DataModelPtr ranking = rankings->getData(document);
    if (!ranking) {
        return entries;
    }
    for (const DataValuePtr& value : ranking->getArray("ranking_data")) {
        if (value && value->isModel()) {
            entries.push_back(value->modelValue());
        }
    }
    return entries;
}

std::vector<DataModelPtr> GameDataPool::getCurrentSeasonRanking() const
{
    return rankingEntries("current_ranking", "season", "period");
}

std::vector<DataModelPtr> GameDataPool::getPrevSeasonRanking() const
{
    return rankingEntries("prev_ranking", "prev_season", "prev_period");
}

// The flag is set only after the reward was found and paid, so missing master data leaves it unset
// and a later call can still pay. The flag is not read here: each call that finds the reward pays
// it again, so the check belongs before the call.
void GameDataPool::payRankReward(const char* reward, const std::string& flag)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    DataModelPtr paid = master ? master->getData(std::string("BalanceData.Reward.") + reward)
                               : nullptr;
    if (!paid) {
        return;
    }
    addGold(paid->getInt("gold", 0));
    addDia(paid->getInt("dia", 0));
    setRewardFlag(flag);
}
