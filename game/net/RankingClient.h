#pragma once
// The ranking server's three calls with typed requests and results: the login, the ranking
// fetch and the score submission. It builds each request (the user key, the periods asked
// for, the score and its id, the trimmed party), sends it through GAEClient and hands back
// what came: whether an answer came at all, whether the server accepted it ("result_code" 0;
// an absent code counts as 0) and the answer itself. No UI, no saves, no player state: what an
// answer changes is the caller's (RankingFlow in the app, which shows the overlay and the
// notices and saves once per call).
#include "game/data/DataModel.h"

#include <functional>
#include <string>
#include <vector>

class RankingClient
{
  public:
    struct Answer
    {
        bool answered = false; // false: no answer (no connection, a time-out, a bad body)
        bool accepted = false; // answered with "result_code" 0
        DataModelPtr body;     // the answer's members (season facts, lists); null when none
    };
    struct LoginAnswer : Answer
    {
        std::string userId;  // "uid", empty when the server gave none
        std::string userKey; // "key", empty when the server gave none
    };
    struct RankingQuery
    {
        std::string userKey;
        int season = 0;
        int period = 0;
        int prevSeason = 0;
        int prevPeriod = 0;
    };
    struct Score
    {
        std::string userKey;
        int score = 0;
        int scoreId = 0;
        std::vector<DataModelPtr> party; // trimmed hero records
    };

    // The address of a call ("login", "ranking", "score") under the settings' base address.
    static std::string urlOf(const std::string& call);

    // Logs in with the user key, or as a new user when it is empty.
    static void login(const std::string& userKey, std::function<void(const LoginAnswer&)> done);
    static void fetchRanking(const RankingQuery& query, std::function<void(const Answer&)> done);
    static void submitScore(const Score& score, std::function<void(const Answer&)> done);
};
