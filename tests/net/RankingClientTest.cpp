// The typed ranking calls on their own: what each request carries and what each kind of answer
// (accepted, refused, none) comes back as. They touch neither the save nor the screen.
#include "game/net/RankingClient.h"
#include "tests/net/NetFixture.h"
#include "tests/net/ScriptedHttpStub.h"

namespace {

using Reply = ScriptedHttpStub::Reply;
using Received = ScriptedHttpStub::Received;

class RankingClientTest : public NetFixture
{
};

TEST_F(RankingClientTest, CallsCarryTheirFieldsAndAnswersComeBackTyped)
{
    // Answers by path because the three calls are under way together and may arrive in any order.
    // Each path stands for one outcome: accepted, refused, and failed with status 500.
    ScriptedHttpStub stub([](const Received& r, int) {
        Reply reply;
        if (r.path == "/login") {
            reply.body = answerBytes(R"({"result_code":0,"uid":"u-9","key":"k-9","season":4})");
        } else if (r.path == "/ranking") {
            reply.body = answerBytes(R"({"result_code":3})");
        } else {
            reply.status = 500;
        }
        return reply;
    });
    useServer(stub.baseUrl());
    std::vector<std::string> got;
    RankingClient::login("", [&got](const RankingClient::LoginAnswer& a) {
        // The two flags print as digits, answered first and accepted second: "11" is accepted,
        // "10" refused and "00" no usable answer. The body may be null, which would show as season
        // -1.
        got.push_back("login " + std::to_string(a.answered) + std::to_string(a.accepted) + " " +
                      a.userId + " " + a.userKey + " " +
                      std::to_string(a.body ? a.body->getInt("season") : -1));
    });
    // Season 4, period 2, previous season 3 and previous period 7 are all different, so two
    // swapped fields would show in the check below.
    RankingClient::fetchRanking({"k-9", 4, 2, 3, 7}, [&got](const RankingClient::Answer& a) {
        got.push_back("ranking " + std::to_string(a.answered) + std::to_string(a.accepted));
    });
    DataModelPtr hero = DataModel::create();
    hero->setString("paladin", "class");
    RankingClient::submitScore({"k-9", 1234, 5, {hero, nullptr}},
                               [&got](const RankingClient::Answer& a) {
                                   got.push_back("score " + std::to_string(a.answered) +
                                                 std::to_string(a.accepted));
                               });
    ASSERT_TRUE(settle());
    // Callbacks may come in any order; sorting puts login, ranking and score in the order of the
    // expected list.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"login 11 u-9 k-9 4", "ranking 10", "score 00"}));

    std::map<std::string, DataModelPtr> sent;
    for (const Received& r : stub.received()) {
        sent[r.path] = params(r.body);
    }
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent["/login"]->count(), 0) << "a new user sends no key";
    const DataModelPtr& ranking = sent["/ranking"];
    EXPECT_EQ(ranking->getString("key"), "k-9");
    // Packs the four fields into one number, 4 * 1000 + 2 * 100 + 3 * 10 + 7 = 4237, so a single
    // comparison covers them all.
    EXPECT_EQ(ranking->getInt("season") * 1000 + ranking->getInt("period") * 100 +
                  ranking->getInt("prev_season") * 10 + ranking->getInt("prev_period"),
              4237);
    const DataModelPtr& score = sent["/score"];
    EXPECT_EQ(score->getInt("score"), 1234);
    EXPECT_EQ(score->getInt("score_id"), 5);
    EXPECT_EQ(score->getArray("party").size(), 1u) << "a missing hero is left out";
    EXPECT_FALSE(std::filesystem::exists(director.saveFilePath())) << "nothing was saved";
}

} // namespace
