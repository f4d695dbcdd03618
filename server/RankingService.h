#pragma once
// The ranking server's calls, over the game's wire format.
//
// Every call is a POST to the base path followed by "login", "ranking" or "score". The body
// is Base64 text of the AES-128-ECB encipherment (zero padded) of a compact JSON object under
// the client key; an empty body stands for an empty object. The answer to a request that
// could be read is HTTP 200 with the raw enciphered bytes of a JSON object whose "result_code"
// is 0 on success or one of ResultCode on refusal, with "error" saying why. What cannot be
// read is refused at the HTTP level, in plain text: 404 unknown path, 405 another method, 400
// a body that is not Base64 of whole blocks or does not decipher to a JSON object (a wrong
// key lands here), 500 a storage failure. A JSON object whose texts or members break
// RequestTextRules (bad UTF-8, a surrogate, a control character, a member named twice) gets
// result code 1 saying what is wrong. A refused request stores nothing.
//
// Every successful answer carries "season", "end_date" (the season's end, unix time) and
// "score" (the user's points in that season). Members each call reads and answers:
// - login {"key"?}: a known key answers its user; no key or an unknown one creates a user
//   with a new random id and key. Answers "uid", "key".
// - ranking {"key", "season"?, "period"?, "prev_season"?, "prev_period"?}: answers the
//   running period and the one before it: "season", "period", "prev_season", "prev_period"
//   and the documents "ranking_S_P" and "prev_ranking_S_P" (RankingBoard). The numbers the
//   client sends name what it showed last; they are checked but the answer is always the
//   running period, so that a client moves on when a period ends.
// - score {"key", "score", "score_id", "party"}: adds the points to the user's running period
//   and season, once per (user, score_id); keeps the party (trimmed heroes) with them.
#include "server/HttpExchange.h"
#include "server/RankingBoard.h"
#include "server/RateLimiter.h"
#include "server/ScoreCaps.h"
#include "server/SeasonCalendar.h"
#include "server/WorkerPool.h"
#include "server/ServerOptions.h"
#include "server/storage/Storage.h"

#include <rapidjson/document.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class RankingService
{
  public:
    enum ResultCode
    {
        kResultOk = 0,
        kResultBadRequest = 1, // a member missing, of the wrong kind or out of range
        kResultUnknownKey = 2, // ranking or score with a key no user has
        kResultNoSeason = 3,   // a score before the first season begins
    };

    using Clock = std::function<int64_t()>;

    // Calls waiting for a worker at most; past that they are answered 503 at once.
    static constexpr size_t kMaxQueued = 4096;

    RankingService(const ServerOptions& options, Storage& storage, Clock clock,
                   ScoreCaps caps = {});
    ~RankingService();

    // Answers what needs no database at once, on the calling thread (unknown paths, other
    // methods, unreadable bodies, bad texts, the bare endpoint), and hands every other call to
    // the workers, which reply when it is done: 503 when all are busy and the queue is full,
    // or when a call waited longer than the request time-out.
    void handle(HttpRequestView request, HttpReply reply);
    // Finishes the queued calls and stops the workers; the transport must outlive this.
    void stop();

    const SeasonCalendar& calendar() const { return calendar_; }
    RankingBoard& board() { return board_; }

  private:
    struct Call;

    HttpAnswer serveCall(const std::string& name, Call& call);
    static HttpAnswer busy();
    static std::optional<HttpAnswer> overLimit(RateLimiter& limiter, const std::string& key,
                                               const std::string& what);
    HttpAnswer login(Call& call);
    HttpAnswer ranking(Call& call);
    HttpAnswer score(Call& call);
    HttpAnswer bare(const std::string& target);
    std::optional<HttpAnswer> rankingFromCaches(Call& call);
    HttpAnswer rankingAnswer(Call& call, const SeasonPeriod& prev, const std::string& section);
    // The section this thread took last, when it is still the one to hand out; else null.
    const std::string* seenSection(const SeasonPeriod& current, int64_t now);
    // Valid until the calling thread's next call.
    const std::string& rankingSection(const SeasonPeriod& current, const SeasonPeriod& prev,
                                      int64_t now);

    // False when the body is not an enciphered JSON object (400); true with textProblem set
    // when it is one whose texts or members break RequestTextRules (result code 1).
    bool decodeBody(const std::string& body, rapidjson::Document& params,
                    std::string& textProblem) const;
    bool findUser(Call& call);
    HttpAnswer refuse(Call& call, ResultCode code, const std::string& why) const;
    HttpAnswer encipher(const std::string& json) const;
    bool trimParty(const rapidjson::Value& party, std::string& json, std::string& why) const;

    ServerOptions options_;
    ScoreCaps caps_;
    Storage& storage_;
    Clock clock_;
    SeasonCalendar calendar_;
    RankingBoard board_;
    std::string clientKey_;
    std::string closingBlock_; // the enciphered block of a ranking answer's closing brace
    struct Section
    {
        int season = 0, period = 0;
        int64_t second = 0; // the clock's second it was checked against the board
        std::shared_ptr<const std::string> current, prev, cipher;
    };
    std::atomic<std::shared_ptr<const Section>> section_;
    // What each thread took from section_ last, so that within a second it touches nothing
    // shared with other threads.
    struct SeenSection
    {
        const RankingService* owner = nullptr;
        std::shared_ptr<const Section> section;
    };
    static SeenSection& seenByThisThread();
    struct BareBody
    {
        size_t bytes = 0;
        std::string body;
    };
    RateLimiter newUsers_; // per address
    RateLimiter scores_;   // per user
    std::unique_ptr<WorkerPool> workers_; // last: stopped before anything above goes
};
