#pragma once
// The ranking server as the player meets it: the login at boot, the ranking fetch behind the
// progress overlay of the ranking screen, the score submission at the end of a ranking run
// and the season rewards it pays. The requests and answers are RankingClient's; here the
// answers change the player state, the overlay and the notices are shown, and each call saves
// once.
//
// Each call's done gets 0 on success and 1 on failure (no answer, a refusal, no user key yet).
#include "game/data/DataModel.h"

#include <functional>
#include <memory>

class DialogPresenter;
class GameNavigator;

class RankingFlow
{
  public:
    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 1;

    // save writes the save document (false when nothing was written).
    RankingFlow(GameNavigator& navigator, std::function<bool()> save)
        : navigator_(navigator), save_(std::move(save))
    {
    }

    void setDialogPresenter(DialogPresenter* dialogs) { dialogs_ = dialogs; }
    // Tests replace the login (booting without a server); empty: the real login.
    void setLoginHandler(std::function<void(std::function<void(int)>)> handler)
    {
        loginHandler_ = std::move(handler);
    }

    // Sends the stored "userkey" (nothing on a first start) and keeps the id and key the
    // server answers; logged in after success, logged out after a refusal, unchanged when no
    // answer came. Saves after success.
    void callLogin(std::function<void(int)> done);
    // Fetches the current and previous rankings behind the progress overlay; a reward for
    // having been ranked in the previous period is paid and announced ("DL_RANK_REWARD")
    // before done(0), which then waits for the dialog's OK. done may be empty.
    void callRanking(std::function<void(int)> done);
    // Submits a run's points with the party. "score_id" advances (and is saved) before the
    // request goes out, so a submission whose answer was lost never reuses its id. That is
    // the submission's one save: the answer's season facts are kept by the save that closes
    // the run's floor right after it.
    void callScore(int score, std::function<void(int)> done);
    // Pays the in-ranking reward once per season: the player's rank in the stored previous
    // ranking when it is due (paid now), else -1 (or 0 for an entry without a rank).
    int checkRankingAchievement();
    // Opens the ranking screen: back slides in from the left without fetching; otherwise
    // "season_type" is stored and the screen slides in from the right, after a successful
    // fetch when fetch is set ("DL_CONNECT_ERROR" and the current screen otherwise).
    void changeRankingScene(bool back, int seasonType, bool fetch);
    // The end of a ranking run: sends its points; on success pays the season's clear reward
    // (when cleared) and norm reward once each and shows them with the points in the tall OK
    // dialog; done runs when it is closed, or at once when sending failed. A missing reward
    // model stops the flow (done is not called).
    void submitRun(int points, bool cleared, std::function<void()> done);

  private:
    void showRankingScene(bool back);

    // Answers that come after the flow is gone (a test's director built it afresh) are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    GameNavigator& navigator_;
    std::function<bool()> save_;
    DialogPresenter* dialogs_ = nullptr;
    std::function<void(std::function<void(int)>)> loginHandler_;
};
