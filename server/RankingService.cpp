#include "server/RankingService.h"

#include "game/data/DataEncryption.h"
#include "server/RequestTextRules.h"
#include "server/UserKeys.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The longest key text looked up at all; real keys are 32 characters.
constexpr size_t kMaxKeyLength = 128;
// The highest score_id accepted: every integer up to it is exact in a double, which is how
// the game's value tree holds numbers.
constexpr int64_t kMaxScoreId = int64_t{1} << 53;
// The members of a trimmed hero that are kept; everything else a client sends is dropped.
const char* const kHeroTexts[] = {"class", "image_info", "name", "level"};
const char* const kWeaponTexts[] = {"image", "category"};

bool isBase64Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '+' || c == '/';
}

// Base64 of whole 16-byte blocks, standard alphabet, "=" only as padding at the end; a line
// break at the very end is tolerated.
bool isBlockBase64(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    if (text.empty() || text.size() % 4 != 0) {
        return false;
    }
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    size_t letters = text.size() - padding;
    if (!std::all_of(text.begin(), text.begin() + letters, isBase64Letter)) {
        return false;
    }
    return (text.size() / 4 * 3 - padding) % 16 == 0;
}

void key(JsonWriter& out, const char* name)
{
    out.Key(name);
}

// The game reads these members as 32-bit integers: a season total beyond that is answered
// as the largest one rather than wrapping.
int32_t clampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// An optional integer member: absent is fine (value left), present must be an integer.
bool optionalInt(const rapidjson::Value& params, const char* name, int64_t& value)
{
    auto it = params.FindMember(name);
    if (it == params.MemberEnd()) {
        return true;
    }
    if (!it->value.IsInt64()) {
        return false;
    }
    value = it->value.GetInt64();
    return true;
}

HttpAnswer plain(unsigned status, std::string text)
{
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(text) + "\n";
    answer.contentType = "text/plain; charset=utf-8";
    return answer;
}

} // namespace

struct RankingService::Call
{
    rapidjson::Document params;
    int64_t now = 0;
    SeasonPeriod current;
    std::string uid;
    std::string key;
    int64_t seasonScore = 0;
    bool newUser = false;
    std::string remote; // the peer's address, for its limits
    bool cachesOnly = false; // answered on the I/O thread: no storage call may wait
};

RankingService::RankingService(const ServerOptions& options, Storage& storage, Clock clock,
                               ScoreCaps caps)
    : options_(options), caps_(std::move(caps)), storage_(storage), clock_(std::move(clock)),
      calendar_(options.seasonStart, options.seasonLength, options.periodsPerSeason),
      board_(storage, options.rankingInterval, options.rankingSize),
      clientKey_(options.effectiveClientKey()),
      closingBlock_(DataEncryption::encrypt("}", clientKey_)),
      newUsers_(options.newUsersPerMinute), scores_(options.scoresPerMinute),
      workers_(std::make_unique<WorkerPool>(options.dbThreadCount(), kMaxQueued,
                                            std::chrono::seconds(options.requestTimeout)))
{
}

RankingService::~RankingService() = default;

void RankingService::handle(HttpRequestView request, HttpReply reply)
{
    std::string path = request.target.substr(0, request.target.find('?'));
    std::string name;
    if (path.size() > options_.basePath.size() && path.starts_with(options_.basePath)) {
        name = path.substr(options_.basePath.size());
    }
    bool known = name == "login" || name == "ranking" || name == "score" ||
                 (name == "bare" && options_.benchEndpoint);
    if (!known) {
        return reply(plain(404, "not found: the calls are POST login, ranking and score"));
    }
    if (request.method != "POST") {
        HttpAnswer answer = plain(405, "method not allowed: only POST");
        answer.allow = "POST";
        return reply(std::move(answer));
    }
    if (name == "bare") {
        return reply(bare(request.target));
    }
    auto call = std::make_shared<Call>();
    call->remote = request.remote;
    std::string textProblem;
    if (!decodeBody(request.body, call->params, textProblem)) {
        return reply(plain(400, "bad request: the body is not Base64 of a JSON object "
                                "enciphered under the client key"));
    }
    if (!textProblem.empty()) {
        return reply(refuse(*call, kResultBadRequest, textProblem));
    }
    // A ranking fetch of a known user within the second of a document this thread has seen
    // needs nothing that can wait: it is answered here, without handing it over.
    if (name == "ranking") {
        if (std::optional<HttpAnswer> answer = rankingFromCaches(*call)) {
            return reply(std::move(*answer));
        }
    }
    // Everything below may wait for the database: it runs on the workers.
    auto work = [this, call, name = std::move(name), reply](bool expired) {
        reply(expired ? busy() : serveCall(name, *call));
    };
    if (!workers_ || !workers_->post(work)) {
        reply(busy());
    }
}

void RankingService::stop()
{
    workers_.reset();
}

// Counts one event of key: a 429 answer when the key is over its limit this minute. Only the
// first refusal of a key in a minute is logged.
std::optional<HttpAnswer> RankingService::overLimit(RateLimiter& limiter, const std::string& key,
                                                    const std::string& what)
{
    bool firstRefusal = false;
    if (limiter.allow(key, firstRefusal)) {
        return std::nullopt;
    }
    std::string limit = "at most " + std::to_string(limiter.perMinute()) + " " + what + " a minute";
    HttpAnswer answer = plain(429, "too many requests: " + limit);
    answer.note = "rate limited: " + limit + " (further refusals this minute are not logged)";
    answer.quiet = !firstRefusal;
    return answer;
}

HttpAnswer RankingService::busy()
{
    return plain(503, "busy: the ranking's storage is not keeping up; try again later");
}

HttpAnswer RankingService::serveCall(const std::string& name, Call& call)
{
    call.now = clock_();
    call.current = calendar_.at(call.now);
    try {
        if (name == "login") {
            return login(call);
        }
        return name == "ranking" ? ranking(call) : score(call);
    } catch (const StorageError& error) {
        HttpAnswer answer = plain(500, "storage failure");
        answer.note = std::string("storage: ") + error.what();
        return answer;
    }
}

bool RankingService::decodeBody(const std::string& body, rapidjson::Document& params,
                                std::string& textProblem) const
{
    std::string text = "{}";
    if (!body.empty()) {
        if (!isBlockBase64(body)) {
            return false;
        }
        text = DataEncryption::decrypt(DataEncryption::decodeBase64(body), clientKey_);
    }
    // Iterative parsing: a deeply nested text cannot exhaust the stack.
    params.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    switch (params.GetParseError()) {
    case rapidjson::kParseErrorNone:
        break;
    // A JSON object whose text is broken: the client is told what is wrong.
    case rapidjson::kParseErrorStringEscapeInvalid:
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
        if (text.starts_with('{')) {
            textProblem = std::string("a text is not valid: ") +
                          rapidjson::GetParseError_En(params.GetParseError()) + " (byte " +
                          std::to_string(params.GetErrorOffset()) + ")";
            return true;
        }
        return false;
    default:
        return false;
    }
    if (!params.IsObject()) {
        return false;
    }
    textProblem = RequestTextRules::problem(params);
    return true;
}

HttpAnswer RankingService::encipher(const std::string& json) const
{
    HttpAnswer answer;
    answer.body = DataEncryption::encrypt(json, clientKey_);
    return answer;
}

// The benchmark's ceiling: a fixed enciphered answer of the size asked for in the query
// ("bare?bytes=N", 32 bytes to 1 MB, default 64), made once per size; no body is read.
HttpAnswer RankingService::bare(const std::string& target)
{
    size_t bytes = 64;
    size_t at = target.find("bytes=");
    if (at != std::string::npos) {
        bytes = std::strtoul(target.c_str() + at + 6, nullptr, 10);
    }
    bytes = std::clamp<size_t>((bytes + 15) / 16 * 16, 32, 1 << 20);
    // Each I/O thread keeps the last body it made: no lock and no counter shared between
    // threads, so the ceiling is not lowered by them.
    thread_local const RankingService* owner = nullptr;
    thread_local BareBody last;
    if (owner != this || last.bytes != bytes) {
        std::string plain = R"({"result_code":0,"pad":")";
        plain += std::string(bytes - plain.size() - 2, 'x') + "\"}";
        last = BareBody{bytes, DataEncryption::encrypt(plain, clientKey_)};
        owner = this;
    }
    HttpAnswer answer;
    answer.body = last.body;
    return answer;
}

HttpAnswer RankingService::refuse(Call& call, ResultCode code, const std::string& why) const
{
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    key(out, "result_code");
    out.Int(code);
    key(out, "error");
    out.String(why.c_str());
    out.EndObject();
    HttpAnswer answer = encipher(buffer.GetString());
    answer.note = "result=" + std::to_string(code) + " (" + why + ")";
    return answer;
}

// The key member as a user, with its points in the running season: found by the digest of
// the key and confirmed in constant time.
bool RankingService::findUser(Call& call)
{
    KeyDigest digest = UserKeys::digest(call.key);
    std::optional<StoredUser> user = call.cachesOnly
                                         ? storage_.cachedUser(digest, call.current.season)
                                         : storage_.findUser(digest, call.current.season);
    if (!user || !UserKeys::sameDigest(digest, user->keyDigest)) {
        return false;
    }
    call.uid = user->uid;
    call.seasonScore = user->seasonScore;
    return true;
}

namespace {

// "season", "end_date", "score" and "result_code" 0, which every successful answer ends with.
void commonTail(JsonWriter& out, const SeasonPeriod& current, int64_t seasonScore)
{
    key(out, "season");
    out.Int(current.season);
    key(out, "end_date");
    out.Int64(current.seasonEnd);
    key(out, "score");
    out.Int(clampToInt(seasonScore));
    key(out, "result_code");
    out.Int(0);
    out.EndObject();
}

// Reads the "key" member: absent is an empty key; anything but a short text is refused.
bool readKey(const rapidjson::Value& params, std::string& keyText)
{
    auto it = params.FindMember("key");
    if (it == params.MemberEnd()) {
        keyText.clear();
        return true;
    }
    if (!it->value.IsString() || it->value.GetStringLength() > kMaxKeyLength) {
        return false;
    }
    keyText.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

} // namespace

HttpAnswer RankingService::login(Call& call)
{
    if (!readKey(call.params, call.key)) {
        return refuse(call, kResultBadRequest, "key must be a text of at most 128 characters");
    }
    if (call.key.empty() || !findUser(call)) {
        // No key, or one nobody has (a lost database, a stale copy): a new user, so that the
        // player is never locked out.
        if (auto refused = overLimit(newUsers_, call.remote, "new users from one address")) {
            return *refused;
        }
        call.newUser = true;
        do {
            call.uid = UserKeys::newUserId();
            call.key = UserKeys::newKey();
        } while (!storage_.createUser(call.uid, UserKeys::digest(call.key), call.now));
        call.seasonScore = 0;
    }
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    key(out, "uid");
    out.String(call.uid.c_str());
    key(out, "key");
    out.String(call.key.c_str());
    commonTail(out, call.current, call.seasonScore);
    HttpAnswer answer = encipher(buffer.GetString());
    answer.note = std::string("result=0 uid=") + call.uid + (call.newUser ? " new" : "");
    return answer;
}

HttpAnswer RankingService::ranking(Call& call)
{
    if (!readKey(call.params, call.key) || call.key.empty()) {
        return refuse(call, kResultBadRequest, "key must be a non-empty text");
    }
    int64_t ignored = 0;
    for (const char* name : {"season", "period", "prev_season", "prev_period"}) {
        if (!optionalInt(call.params, name, ignored)) {
            return refuse(call, kResultBadRequest, std::string(name) + " must be an integer");
        }
    }
    if (!findUser(call)) {
        return refuse(call, kResultUnknownKey, "unknown key");
    }
    SeasonPeriod prev = calendar_.previous(call.current);
    return rankingAnswer(call, prev, rankingSection(call.current, prev, call.now));
}

std::optional<HttpAnswer> RankingService::rankingFromCaches(Call& call)
{
    call.now = clock_();
    call.current = calendar_.at(call.now);
    const std::string* section = seenSection(call.current, call.now);
    call.cachesOnly = true;
    bool found = section && readKey(call.params, call.key) && !call.key.empty() && findUser(call);
    call.cachesOnly = false;
    if (!found) {
        return std::nullopt; // the workers answer it, refusals included
    }
    int64_t ignored = 0;
    for (const char* name : {"season", "period", "prev_season", "prev_period"}) {
        if (!optionalInt(call.params, name, ignored)) {
            return std::nullopt;
        }
    }
    return rankingAnswer(call, calendar_.previous(call.current), *section);
}

HttpAnswer RankingService::rankingAnswer(Call& call, const SeasonPeriod& prev,
                                         const std::string& section)
{

    // Blocks are enciphered one by one (ECB), so the user's own members, padded with blanks
    // to whole blocks, are enciphered here and the documents' blocks come from the cache.
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    key(out, "period");
    out.Int(call.current.period);
    key(out, "prev_season");
    out.Int(prev.season);
    key(out, "prev_period");
    out.Int(prev.period);
    commonTail(out, call.current, call.seasonScore);
    std::string head(buffer.GetString(), buffer.GetSize() - 1); // without the closing brace
    head += ',';
    head.resize((head.size() + DataEncryption::kBlockSize - 1) / DataEncryption::kBlockSize *
                    DataEncryption::kBlockSize,
                ' ');
    std::string headBlocks = DataEncryption::encrypt(head, clientKey_);
    HttpAnswer answer;
    answer.body.reserve(headBlocks.size() + section.size() + closingBlock_.size());
    answer.body += headBlocks;
    answer.body += section;
    answer.body += closingBlock_;
    answer.note = "result=0 uid=" + call.uid;
    return answer;
}

// The enciphered blocks of `"ranking_S_P":{...},"prev_ranking_S_P":{...}` padded with blanks
// to whole blocks, remade only when either document is a new one. Within one second of the
// clock each thread takes the one it saw last, touching nothing shared with other threads
// (unless the interval is 0: rebuilt on every fetch); after that the last one made is looked
// at, and the board decides whether a document is due.
const std::string& RankingService::rankingSection(const SeasonPeriod& current,
                                                  const SeasonPeriod& prev, int64_t now)
{
    if (const std::string* seen = seenSection(current, now)) {
        return *seen;
    }
    std::shared_ptr<const Section> last = section_.load();
    auto currentDoc = board_.document(current, now);
    auto prevDoc = board_.document(prev, now);
    std::shared_ptr<const std::string> cipher;
    if (last && last->current == currentDoc && last->prev == prevDoc) {
        cipher = last->cipher;
    } else {
        std::string plain = "\"ranking_" + std::to_string(current.season) + "_" +
                            std::to_string(current.period) + "\":" + *currentDoc +
                            ",\"prev_ranking_" + std::to_string(prev.season) + "_" +
                            std::to_string(prev.period) + "\":" + *prevDoc;
        plain.resize((plain.size() + DataEncryption::kBlockSize - 1) /
                         DataEncryption::kBlockSize * DataEncryption::kBlockSize,
                     ' ');
        cipher =
            std::make_shared<const std::string>(DataEncryption::encrypt(plain, clientKey_));
    }
    last = std::make_shared<const Section>(
        Section{current.season, current.period, now, currentDoc, prevDoc, cipher});
    section_.store(last);
    seenByThisThread() = {this, std::move(last)};
    return *seenByThisThread().section->cipher;
}

RankingService::SeenSection& RankingService::seenByThisThread()
{
    thread_local SeenSection seen;
    return seen;
}

const std::string* RankingService::seenSection(const SeasonPeriod& current, int64_t now)
{
    auto freshFor = [&](const Section* section) {
        return options_.rankingInterval > 0 && section && section->second == now &&
               section->season == current.season && section->period == current.period;
    };
    SeenSection& seen = seenByThisThread();
    if (seen.owner == this && freshFor(seen.section.get())) {
        return seen.section->cipher.get();
    }
    // Once a second per thread: the last one made, if some thread has made it this second.
    std::shared_ptr<const Section> last = section_.load();
    if (!freshFor(last.get())) {
        return nullptr;
    }
    seen = {this, std::move(last)};
    return seen.section->cipher.get();
}

HttpAnswer RankingService::score(Call& call)
{
    if (!readKey(call.params, call.key) || call.key.empty()) {
        return refuse(call, kResultBadRequest, "key must be a non-empty text");
    }
    auto points = call.params.FindMember("score");
    if (points == call.params.MemberEnd() || !points->value.IsInt64() ||
        points->value.GetInt64() < 0 || points->value.GetInt64() > options_.maxScore) {
        return refuse(call, kResultBadRequest,
                      "score must be an integer from 0 to " + std::to_string(options_.maxScore));
    }
    auto scoreId = call.params.FindMember("score_id");
    if (scoreId == call.params.MemberEnd() || !scoreId->value.IsInt64() ||
        scoreId->value.GetInt64() < 1 || scoreId->value.GetInt64() > kMaxScoreId) {
        return refuse(call, kResultBadRequest, "score_id must be a positive integer");
    }
    std::string party = "[]";
    if (auto it = call.params.FindMember("party"); it != call.params.MemberEnd()) {
        std::string why;
        if (!trimParty(it->value, party, why)) {
            return refuse(call, kResultBadRequest, why);
        }
    }
    if (!findUser(call)) {
        return refuse(call, kResultUnknownKey, "unknown key");
    }
    if (call.current.isNone()) {
        return refuse(call, kResultNoSeason, "the first season has not begun");
    }
    if (int64_t cap = caps_.capOf(call.current.season); points->value.GetInt64() > cap) {
        return refuse(call, kResultBadRequest,
                      "score " + std::to_string(points->value.GetInt64()) +
                          " is more than one run on this season's ranking map can earn (" +
                          std::to_string(cap) + ")");
    }
    if (auto refused = overLimit(scores_, call.uid, "score submissions of one user")) {
        return *refused;
    }
    ScoreSubmission submission;
    submission.uid = call.uid;
    submission.scoreId = scoreId->value.GetInt64();
    submission.season = call.current.season;
    submission.period = call.current.period;
    submission.points = points->value.GetInt64();
    submission.partyJson = party;
    submission.submittedAt = call.now;
    ScoreOutcome outcome = storage_.addScore(submission);

    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    commonTail(out, call.current, outcome.seasonScore);
    HttpAnswer answer = encipher(buffer.GetString());
    answer.note = "result=0 uid=" + call.uid + (outcome.added ? "" : " repeat");
    return answer;
}

// The party as the server keeps it: up to max_party_size objects, each with only the texts
// of a trimmed hero (numbers written as text, as the game's own trimming does) and a weapon's
// image and category; anything else is refused or dropped.
bool RankingService::trimParty(const rapidjson::Value& party, std::string& json,
                               std::string& why) const
{
    if (!party.IsArray()) {
        why = "party must be an array";
        return false;
    }
    if (party.Size() > static_cast<rapidjson::SizeType>(options_.maxPartySize)) {
        why = "party has more than " + std::to_string(options_.maxPartySize) + " heroes";
        return false;
    }
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    auto copyTexts = [&](const rapidjson::Value& from, auto& names) {
        for (const char* name : names) {
            auto it = from.FindMember(name);
            if (it == from.MemberEnd()) {
                continue;
            }
            std::string text;
            if (it->value.IsString()) {
                text.assign(it->value.GetString(), it->value.GetStringLength());
            } else if (it->value.IsInt64()) {
                text = std::to_string(it->value.GetInt64());
            } else {
                why = std::string("party member ") + name + " must be a text";
                return false;
            }
            if (text.size() > static_cast<size_t>(options_.maxTextBytes)) {
                why = std::string("party member ") + name + " is longer than " +
                      std::to_string(options_.maxTextBytes) + " bytes";
                return false;
            }
            out.Key(name);
            out.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
        }
        return true;
    };
    out.StartArray();
    for (const rapidjson::Value& hero : party.GetArray()) {
        if (!hero.IsObject()) {
            why = "party entries must be objects";
            return false;
        }
        out.StartObject();
        if (!copyTexts(hero, kHeroTexts)) {
            return false;
        }
        auto weapon = hero.FindMember("slot_0");
        if (weapon != hero.MemberEnd()) {
            if (!weapon->value.IsObject()) {
                why = "party member slot_0 must be an object";
                return false;
            }
            out.Key("slot_0");
            out.StartObject();
            if (!copyTexts(weapon->value, kWeaponTexts)) {
                return false;
            }
            out.EndObject();
        }
        out.EndObject();
    }
    out.EndArray();
    json.assign(buffer.GetString(), buffer.GetSize());
    return true;
}
