/*
 * Each call packs its typed arguments into a parameter model and passes it to the local send,
 * which wraps it in a request for GAEClient. When the exchange ends, the response model goes
 * through answerOf, so all three calls judge acceptance alike, and the result reaches done.
 * Nothing is kept here between calls: done lives in the request's callback. It is invoked
 * unchecked, so it must hold a callable.
 */
#include "game/net/RankingClient.h"

#include "game/data/AppSettings.h"
#include "game/net/GAEClient.h"

namespace {

RankingClient::Answer answerOf(const DataModelPtr& body)
{
    RankingClient::Answer answer;
    answer.answered = body != nullptr;
    // A null body fails both tests; a body with code 3 is answered but not accepted.
    answer.accepted = body && body->getInt("result_code", 0) == 0;
    answer.body = body;
    return answer;
}

void send(const std::string& call, const DataModelPtr& param,
          std::function<void(const DataModelPtr& body)> onAnswer)
{
    GAERequestDataPtr request = GAERequestData::create();
    request->setUrl(RankingClient::urlOf(call));
    request->setParam(param);
    request->setCallback([onAnswer = std::move(onAnswer)](const GAERequestDataPtr& answered) {
        onAnswer(answered->getResponse());
    });
    GAEClient::getInstance().send(request);
}

DataModelPtr keyParam(const std::string& userKey)
{
    DataModelPtr param = DataModel::create();
    param->setString(userKey, "key");
    return param;
}

} // namespace

std::string RankingClient::urlOf(const std::string& call)
{
    // Plain concatenation: the base address must already end with the separator.
    return AppSettings::getInstance().rankingServerUrl() + call;
}

void RankingClient::login(const std::string& userKey, std::function<void(const LoginAnswer&)> done)
{
    // A new user sends an empty model, not null, so the body is still an enciphered JSON object.
    DataModelPtr param = userKey.empty() ? DataModel::create() : keyParam(userKey);
    send("login", param, [done = std::move(done)](const DataModelPtr& body) {
        LoginAnswer answer;
        // Assigns the base part only; userId and userKey stay empty unless accepted, which also
        // guarantees a non-null body.
        static_cast<Answer&>(answer) = answerOf(body);
        if (answer.accepted) {
            answer.userId = body->getString("uid");
            answer.userKey = body->getString("key");
        }
        done(answer);
    });
}

void RankingClient::fetchRanking(const RankingQuery& query, std::function<void(const Answer&)> done)
{
    DataModelPtr param = keyParam(query.userKey);
    param->setInt(query.season, "season");
    param->setInt(query.period, "period");
    param->setInt(query.prevSeason, "prev_season");
    param->setInt(query.prevPeriod, "prev_period");
    send("ranking", param,
         [done = std::move(done)](const DataModelPtr& body) { done(answerOf(body)); });
}

void RankingClient::submitScore(const Score& score, std::function<void(const Answer&)> done)
{
    DataArray party;
    for (const DataModelPtr& hero : score.party) {
        // Null heroes are dropped and later ones move up: {A, null, B} is sent as {A, B}.
        if (hero) {
            party.push_back(DataValue::createModel(hero));
        }
    }
    DataModelPtr param = keyParam(score.userKey);
    param->setInt(score.score, "score");
    param->setInt(score.scoreId, "score_id");
    param->setArray(party, "party");
    send("score", param,
         [done = std::move(done)](const DataModelPtr& body) { done(answerOf(body)); });
}
