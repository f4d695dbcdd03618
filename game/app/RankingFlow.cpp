/*
 * Turns ranking server answers into player state, saves, notices and screen changes. A call reads
 * its keys and season from GameDataPool, hands a request to RankingClient and finishes in a
 * callback that stores the answer before it reports a result code. The larger flows are built on
 * the smaller ones: changeRankingScene waits for callRanking, and submitRun waits for callScore
 * before it works out rewards. Callbacks that use the flow itself hold a weak_ptr to alive_ and
 * drop the answer once it has expired.
 */
#include "game/app/RankingFlow.h"

#include "game/app/GameNavigator.h"
#include "game/data/BaseUtility.h"
#include "game/net/RankingClient.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/screens/ranking/RankingScene.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/ui/DialogPresenter.h"
#include "game/ui/UIUtil.h"

namespace {

// Lets callers pass no callback: calling an empty std::function would throw.
void finish(const std::function<void(int)>& done, int result)
{
    if (done) {
        done(result);
    }
}

std::string text(const std::string& key)
{
    return GameContext::getInstance().getLanguage(key);
}

// Builds the path of a reward model, so "RADAR" reads "BalanceData.Reward.RADAR". The result is
// null without master data, and callers must test it before withAmounts, which dereferences it.
DataModelPtr seasonReward(const char* name)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getData(std::string("BalanceData.Reward.") + name) : nullptr;
}

std::string withAmounts(std::string message, const DataModelPtr& reward)
{
    message = BaseUtility::replace(message, "$GOLD$", std::to_string(reward->getInt("gold")));
    return BaseUtility::replace(message, "$DIA$", std::to_string(reward->getInt("dia")));
}

// Puts a blank line between paragraphs but none before the first, so the message reads the same
// whichever rewards are due.
void appendParagraph(std::string& message, const std::string& paragraph)
{
    if (!message.empty()) {
        message += "\n\n";
    }
    message += paragraph;
}

} // namespace

void RankingFlow::callLogin(std::function<void(int)> done)
{
    // A handler takes over the whole login: no request is sent, and the stored keys, the save and
    // the login state are left to it.
    if (loginHandler_) {
        loginHandler_(std::move(done));
        return;
    }
    std::string key = GameDataPool::getInstance().getString("userkey");
    // The answer has three outcomes: none at all, a refusal, or acceptance. Only the last two
    // touch the login state, so a lost connection does not log the player out.
    RankingClient::login(key, [this, alive = std::weak_ptr<bool>(alive_),
                               done = std::move(done)](const RankingClient::LoginAnswer& answer) {
        if (alive.expired()) {
            return;
        }
        GameContext& context = GameContext::getInstance();
        if (!answer.answered) {
            finish(done, kFailure); // no answer: the login state stays as it was
            return;
        }
        if (!answer.accepted) {
            context.setLoggedIn(false);
            finish(done, kFailure);
            return;
        }
        GameDataPool& pool = GameDataPool::getInstance();
        // An empty id or key in the answer leaves the stored one in place, so a known player does
        // not lose the identity the next requests are sent with.
        if (!answer.userId.empty()) {
            pool.setString(answer.userId, "userid");
        }
        if (!answer.userKey.empty()) {
            pool.setString(answer.userKey, "userkey");
        }
        pool.setGAECommonInfo(answer.body);
        // Saved before done runs, so the id and key are handed to the save before the caller acts
        // on the login.
        save_();
        context.setLoggedIn(true);
        finish(done, kSuccess);
    });
}

void RankingFlow::callRanking(std::function<void(int)> done)
{
    // The overlay goes up before the key is checked. On failure it is left for the caller's done
    // to take down, as changeRankingScene does.
    UIUtil::showProgress(text("LB_CONNECT"));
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
    RankingClient::fetchRanking(
        query, [this, alive = std::weak_ptr<bool>(alive_),
                done = std::move(done)](const RankingClient::Answer& reply) {
            if (alive.expired()) {
                return;
            }
            if (!reply.accepted) {
                finish(done, kFailure);
                return;
            }
            const DataModelPtr& answer = reply.body;
            GameDataPool& state = GameDataPool::getInstance();
            state.setRankingData(answer);
            // Must follow setRankingData, because the check searches the previous ranking held in
            // the pool.
            int rank = checkRankingAchievement();
            state.setGAECommonInfo(answer);
            save_();
            if (!done) {
                return;
            }
            // A rank of -1 (nothing due) or 0 (an entry without a rank) reports success with no
            // notice, and so does a missing presenter. The reward check has already run by then,
            // so its mark is set even when no dialog can be shown.
            if (rank <= 0 || !dialogs_) {
                done(kSuccess);
                return;
            }
            // The fetch is over: the overlay, which takes every touch, must not cover the OK.
            UIUtil::removeProgress();
            float dia = GameContext::getInstance().getGameBalanceValue("RANKING_REWAED_3");
            // The cast drops any fraction, so a balance value of 5.0 is shown as "5" followed by
            // the unit text.
            std::string amount = std::to_string(static_cast<int>(dia)) + text("DIA");
            std::string message = BaseUtility::replace(text("DL_RANK_REWARD"), "$REWARD$", amount);
            dialogs_->showOkDialog(nullptr, message, [done] { done(kSuccess); });
        });
}

void RankingFlow::callScore(int score, std::function<void(int)> done)
{
    GameDataPool& pool = GameDataPool::getInstance();
    if (pool.getString("userkey").empty()) {
        finish(done, kFailure);
        return;
    }
    // With nothing stored, the first submission goes out as id 1 and 2 is stored for the next. The
    // id is used up even when the request fails.
    int id = pool.getInt("score_id", 1);
    pool.setInt(id + 1, "score_id");
    // Saved before sending: had the server taken this id and the answer been lost, a restart
    // from an older save would send the next run under the same id and lose its points.
    save_();

    RankingClient::Score submission;
    submission.userKey = pool.getString("userkey");
    submission.score = score;
    submission.scoreId = id;
    for (const DataModelPtr& hero : pool.getMyParty()) {
        // The party is sent as trimmed copies made by CharacterDataStore, not as the pool's own
        // hero models.
        submission.party.push_back(CharacterDataStore::createTrimHero(hero));
    }
    // This callback does not use the flow, so it needs no alive_ check and still stores the answer
    // and calls done after the flow is gone. A done that uses the flow must check for itself, as
    // submitRun's does.
    RankingClient::submitScore(submission,
                               [done = std::move(done)](const RankingClient::Answer& answer) {
                                   if (!answer.accepted) {
                                       finish(done, kFailure);
                                       return;
                                   }
                                   // Not saved here: the submission saved once, before sending, and
                                   // the run it ends saves when it closes its floor, after this
                                   // answer.
                                   GameDataPool::getInstance().setGAECommonInfo(answer.body);
                                   finish(done, kSuccess);
                               });
}

int RankingFlow::checkRankingAchievement()
{
    GameDataPool& pool = GameDataPool::getInstance();
    int season = pool.getCurrentSeason();
    // The mark is kept under the current season, although the rank comes from the previous
    // period's list. A previous period of 0 or less means there is nothing to reward yet.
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
        // Only a real rank sets the mark. An entry with rank 0 leaves it clear, so a later fetch
        // can still pay.
        if (rank > 0) {
            pool.setRankInReward(season);
        }
        return rank;
    }
    return -1;
}

void RankingFlow::showRankingScene(bool back)
{
    ScenePtr scene = RankingScene::createScene();
    navigator_.replaceScene(scene, navigator_.createTransitionMenu(scene, back));
}

void RankingFlow::changeRankingScene(bool back, int seasonType, bool fetch)
{
    // Going back uses what is already stored: neither "season_type" nor the ranking data changes.
    if (back) {
        showRankingScene(true);
        return;
    }
    // Stored before the fetch, so the choice remains even when the fetch fails and the current
    // screen stays.
    GameDataPool::getInstance().setInt(seasonType, "season_type");
    if (!fetch) {
        showRankingScene(false);
        return;
    }
    callRanking([this](int result) {
        if (result != kSuccess) {
            if (dialogs_) {
                dialogs_->showOkDialog(nullptr, text("DL_CONNECT_ERROR"), nullptr);
            }
            UIUtil::removeProgress();
            return;
        }
        showRankingScene(false);
    });
}

void RankingFlow::submitRun(int points, bool cleared, std::function<void()> done)
{
    callScore(points, [this, alive = std::weak_ptr<bool>(alive_), cleared, points,
                       done = std::move(done)](int status) {
        if (alive.expired()) {
            return;
        }
        // Copies done, so the dialog can keep it and run it after this callback has returned.
        auto proceed = [done] {
            if (done) {
                done();
            }
        };
        if (status == kFailure) {
            proceed();
            return;
        }
        GameDataPool& pool = GameDataPool::getInstance();
        int season = pool.getCurrentSeason();
        std::string message;
        // Each reward has its own mark per season, so one run can earn both, and a later run in
        // the same season earns neither again.
        if (cleared && !pool.isRankClearReward(season)) {
            DataModelPtr reward = seasonReward("RADAR");
            if (!reward) {
                return;
            }
            pool.setRankClearReward(season);
            // Seasons count from 0 in the data and from 1 on screen: season 0 is shown as 1.
            message = withAmounts(
                BaseUtility::replace(text("DL_SSDG_REWARD"), "$SS$", std::to_string(season + 1)),
                reward);
        }
        int norm =
            static_cast<int>(GameContext::getInstance().getGameBalanceValue("RANKING_NORM_POINT"));
        // Reaching the norm exactly is enough. The score is read after callScore has stored the
        // answer's season facts, not taken from this run's points.
        if (!pool.isRankGetReward(season) && pool.getRankingScore() >= norm) {
            DataModelPtr reward = seasonReward("RADAR2");
            if (!reward) {
                return;
            }
            pool.setRankGetReward(season);
            appendParagraph(message, withAmounts(text("DL_SSNR_REWARD"), reward));
        }
        // The points come last and are always added, so the dialog has text even when no reward
        // was due.
        appendParagraph(message,
                        BaseUtility::replace(text("DL_RANK_P"), "$POINT$", std::to_string(points)));
        if (!dialogs_) {
            proceed();
            return;
        }
        dialogs_->showOkDialogLarge(nullptr, message, proceed);
    });
}
