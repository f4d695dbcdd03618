// The director's calls to the ranking server: the login at boot, the ranking fetch of the
// ranking screen and the score submission after a ranking-map run. The transport (cipher,
// POST, matching answers to requests, time-outs) is GAEClient's; here the requests are built
// and the answers change the player state.
#include "game/app/DialogPresenter.h"
#include "game/app/GameDirector.h"
#include "game/data/AppSettings.h"
#include "game/data/BaseUtility.h"
#include "game/net/GAEClient.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/screens/ranking/RankingScene.h"
#include "game/state/GameDataPool.h"
#include "game/ui/UIUtil.h"

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

void finish(const std::function<void(int)>& done, int result)
{
    if (done) {
        done(result);
    }
}

// An answer the server accepted: present and "result_code" 0 (an absent code counts as 0).
bool isAccepted(const DataModelPtr& answer)
{
    return answer && answer->getInt("result_code", 0) == 0;
}

void sendRequest(const std::string& url, const DataModelPtr& param,
                 std::function<void(const DataModelPtr& answer)> onAnswer)
{
    GAERequestDataPtr request = GAERequestData::create();
    request->setUrl(url);
    request->setParam(param);
    request->setCallback([onAnswer = std::move(onAnswer)](const GAERequestDataPtr& answered) {
        onAnswer(answered->getResponse());
    });
    GAEClient::getInstance().send(request);
}

DataModelPtr keyParam()
{
    DataModelPtr param = DataModel::create();
    param->setString(GameDataPool::getInstance().getString("userkey"), "key");
    return param;
}

} // namespace

std::string GameDirector::getLoginURL() const
{
    return AppSettings::getInstance().rankingServerUrl() + "login";
}

std::string GameDirector::getRankingURL() const
{
    return AppSettings::getInstance().rankingServerUrl() + "ranking";
}

std::string GameDirector::getScoreURL() const
{
    return AppSettings::getInstance().rankingServerUrl() + "score";
}

void GameDirector::callLogin(std::function<void(int)> done)
{
    if (loginHandler_) {
        loginHandler_(std::move(done));
        return;
    }
    std::string key = GameDataPool::getInstance().getString("userkey");
    DataModelPtr param = key.empty() ? DataModel::create() : keyParam();
    sendRequest(getLoginURL(), param, [this, done = std::move(done)](const DataModelPtr& answer) {
        if (!answer) {
            finish(done, kFailure); // no answer: the login state stays as it was
            return;
        }
        if (!isAccepted(answer)) {
            setLoggedIn(false);
            finish(done, kFailure);
            return;
        }
        GameDataPool& pool = GameDataPool::getInstance();
        if (std::string uid = answer->getString("uid"); !uid.empty()) {
            pool.setString(uid, "userid");
        }
        if (std::string newKey = answer->getString("key"); !newKey.empty()) {
            pool.setString(newKey, "userkey");
        }
        pool.setGAECommonInfo(answer);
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
    DataModelPtr param = keyParam();
    param->setInt(pool.getCurrentSeason(), "season");
    param->setInt(pool.getCurrentPeriod(), "period");
    param->setInt(pool.getPrevSeason(), "prev_season");
    param->setInt(pool.getPrevPeriod(), "prev_period");
    sendRequest(getRankingURL(), param, [this, done = std::move(done)](const DataModelPtr& answer) {
        if (!isAccepted(answer)) {
            finish(done, kFailure);
            return;
        }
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

    DataArray party;
    for (const DataModelPtr& hero : pool.getMyParty()) {
        if (DataModelPtr trimmed = CharacterDataStore::createTrimHero(hero)) {
            party.push_back(DataValue::createModel(trimmed));
        }
    }
    DataModelPtr param = keyParam();
    param->setInt(score, "score");
    param->setInt(id, "score_id");
    param->setArray(party, "party");
    sendRequest(getScoreURL(), param, [this, done = std::move(done)](const DataModelPtr& answer) {
        if (!isAccepted(answer)) {
            finish(done, kFailure);
            return;
        }
        // Not saved here: the submission saved once, before sending, and the run it ends
        // saves when it closes its floor (GameDirector::endBattle), after this answer.
        GameDataPool::getInstance().setGAECommonInfo(answer);
        finish(done, kSuccess);
    });
}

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
