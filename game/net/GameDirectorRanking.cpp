// The director's calls to the ranking server: the login at boot, the ranking fetch of the
// ranking screen and the score submission after a ranking-map run. The requests and answers
// are RankingClient's (over GAEClient's transport); here the answers change the player state,
// the overlay and notices are shown, and each call saves once.
#include "game/app/DialogPresenter.h"
#include "game/app/GameDirector.h"
#include "game/data/BaseUtility.h"
#include "game/net/RankingClient.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/screens/ranking/RankingScene.h"
#include "game/state/GameDataPool.h"
#include "game/ui/UIUtil.h"

namespace {

// Zero is success, so a caller compares the result with kSuccess and does not test it for truth.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;

// Calling an empty std::function throws, so a result that may have no listener goes through this
// check.
void finish(const std::function<void(int)>& done, int result)
{
    if (done) {
        done(result);
    }
}

} // namespace

std::string GameDirector::getLoginURL() const
{
    return RankingClient::urlOf("login");
}

std::string GameDirector::getRankingURL() const
{
    return RankingClient::urlOf("ranking");
}

std::string GameDirector::getScoreURL() const
{
    return RankingClient::urlOf("score");
}

void GameDirector::callLogin(std::function<void(int)> done)
{
    if (loginHandler_) {
        loginHandler_(std::move(done));
        return;
    }
    std::string key = GameDataPool::getInstance().getString("userkey");
    RankingClient::login(key, [this, done = std::move(done)](const RankingClient::LoginAnswer& answer) {
        if (!answer.answered) {
            finish(done, kFailure); // no answer: the login state stays as it was
            return;
        }
        if (!answer.accepted) {
            setLoggedIn(false);
            finish(done, kFailure);
            return;
        }
        GameDataPool& pool = GameDataPool::getInstance();
        if (!answer.userId.empty()) {
            pool.setString(answer.userId, "userid");
        }
        if (!answer.userKey.empty()) {
            pool.setString(answer.userKey, "userkey");
        }
        pool.setGAECommonInfo(answer.body);
        saveData();
        setLoggedIn(true);
        finish(done, kSuccess);
    });
}

void GameDirector::callRanking(std::function<void(int)> done)
{
    UIUtil::showProgress(getLanguage("LB_CONNECT"));
    GameDataPool& pool = GameDataPool::getInstance();
    if (pool.getString("userkey").empty()) {
        finish(done, kFailure);
        return;
    }
    RankingClient::RankingQuery query;
    query.userKey = pool.getString("userkey");
    query.season = pool.getCurrentSeason();
    query.period = pool.getCurrentPeriod();
    query.prevSeason = pool.getPrevSeason();
    query.prevPeriod = pool.getPrevPeriod();
    RankingClient::fetchRanking(query, [this, done = std::move(done)](
                                           const RankingClient::Answer& reply) {
        if (!reply.accepted) {
            finish(done, kFailure);
            return;
        }
        const DataModelPtr& answer = reply.body;
        GameDataPool& state = GameDataPool::getInstance();
        state.setRankingData(answer);
        int rank = checkRankingAchievement();
        state.setGAECommonInfo(answer);
        saveData();
        if (!done) {
            return;
        }
        if (rank <= 0 || !dialogs_) {
            done(kSuccess);
            return;
        }
        // The fetch is over: the overlay, which takes every touch, must not cover the OK.
        UIUtil::removeProgress();
        std::string amount =
            std::to_string(static_cast<int>(getGameBalanceValue("RANKING_REWAED_3"))) +
            getLanguage("DIA");
        std::string message =
            BaseUtility::replace(getLanguage("DL_RANK_REWARD"), "$REWARD$", amount);
        dialogs_->showOkDialog(nullptr, message, [done] { done(kSuccess); });
    });
}

void GameDirector::callScore(int score, std::function<void(int)> done)
{
    GameDataPool& pool = GameDataPool::getInstance();
    if (pool.getString("userkey").empty()) {
        finish(done, kFailure);
        return;
    }
    int id = pool.getInt("score_id", 1);
    pool.setInt(id + 1, "score_id");
    // Saved before sending: had the server taken this id and the answer been lost, a restart
    // from an older save would send the next run under the same id and lose its points.
    saveData();

    RankingClient::Score submission;
    submission.userKey = pool.getString("userkey");
    submission.score = score;
    submission.scoreId = id;
    for (const DataModelPtr& hero : pool.getMyParty()) {
        submission.party.push_back(CharacterDataStore::createTrimHero(hero));
    }
    RankingClient::submitScore(submission, [done = std::move(done)](
                                               const RankingClient::Answer& answer) {
        if (!answer.accepted) {
            finish(done, kFailure);
            return;
        }
        // Not saved here: the submission saved once, before sending, and the run it ends
        // saves when it closes its floor (GameDirector::endBattle), after this answer.
        GameDataPool::getInstance().setGAECommonInfo(answer.body);
        finish(done, kSuccess);
    });
}

// Returns the player's previous-season rank once: a rank of 3 marks the current season as
// rewarded, and the next call in that season gives -1.
int GameDirector::checkRankingAchievement()
{
    GameDataPool& pool = GameDataPool::getInstance();
    int season = pool.getCurrentSeason();
    if (pool.getPrevPeriod() <= 0 || pool.isRankInReward(season)) {
        return -1;
    }
    std::string userId = pool.getString("userid");
    if (userId.empty()) {
        return -1; // nobody's entry is ours before the server gave us an id
    }
    for (const DataModelPtr& entry : pool.getPrevSeasonRanking()) {
        if (entry->getString("uid") != userId) {
            continue;
        }
        // A missing rank reads as 0 and leaves the season unmarked, so a later fetch can still
        // find the placing.
        int rank = entry->getInt("rank", 0);
        if (rank > 0) {
            pool.setRankInReward(season);
        }
        return rank;
    }
    return -1;
}

int GameDirector::addRankPoint(const DataModelPtr& enemy, const DataModelPtr& dungeon)
{
    int points = CharacterDataStore::getEnemyScore(enemy, dungeon);
    run_.addRankPoints(points);
    return points;
}

// Going back rebuilds the screen from the pool without a fetch and keeps the stored "season_type".
// Going forward stores the type first and, with fetch set, changes the scene only after
// callRanking succeeds.
void GameDirector::changeRankingScene(bool back, int seasonType, bool fetch)
{
    if (back) {
        ScenePtr scene = RankingScene::createScene();
        replaceScene(scene, createTransitionMenu(scene, true));
        return;
    }
    GameDataPool::getInstance().setInt(seasonType, "season_type");
    if (!fetch) {
        ScenePtr scene = RankingScene::createScene();
        replaceScene(scene, createTransitionMenu(scene, false));
        return;
    }
    callRanking([this](int result) {
        if (result != kSuccess) {
            if (dialogs_) {
                dialogs_->showOkDialog(nullptr, getLanguage("DL_CONNECT_ERROR"), nullptr);
            }
            UIUtil::removeProgress();
            return;
        }
        ScenePtr scene = RankingScene::createScene();
        replaceScene(scene, createTransitionMenu(scene, false));
    });
}
