/*
 * Fills the server's settings from a JSON file, checks their ranges and works out the values that
 * have a fallback. loadFile() checks the kind of a value but not its range, so validate() has to
 * run after the last source of values and before the settings are used. validate() itself goes
 * through effectiveClientKey() and listenAddress(), so it judges the key and the address that
 * callers of those two will get.
 */
#include "server/ServerOptions.h"

#include "game/data/AppSettings.h"
#include "server/CorsPolicy.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <arpa/inet.h>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace {

// A time as unix seconds or as "YYYY-MM-DDTHH:MM:SSZ".
bool readTime(const rapidjson::Value& value, int64_t& out)
{
    // A number with a fraction or beyond 64 bits is not an Int64; it falls through and is refused
    // below as not being text.
    if (value.IsInt64()) {
        out = value.GetInt64();
        return true;
    }
    if (!value.IsString()) {
        return false;
    }
    // Zeroed first, because strptime sets just the fields its format names.
    std::tm parts{};
    const char* end = strptime(value.GetString(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    if (!end || *end != '\0') {
        return false;
    }
    // timegm takes the parts as UTC whatever the machine's time zone: "2026-01-01T00:00:00Z" gives
    // 1767225600.
    out = timegm(&parts);
    return true;
}

} // namespace

bool ServerOptions::loadFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read config file " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = path + ": not a JSON object";
        return false;
    }
    using Reader = std::function<bool(const rapidjson::Value&)>;
    // These makers turn a field into a reader that checks the JSON kind before it assigns, so a
    // wrong kind leaves the field as it was. The readers hold references to this object's fields
    // and must not outlive it.
    auto text_ = [](std::string& field) -> Reader {
        return [&field](const rapidjson::Value& v) {
            return v.IsString() ? (field = v.GetString(), true) : false;
        };
    };
    auto int64_ = [](int64_t& field) -> Reader {
        return [&field](const rapidjson::Value& v) {
            return v.IsInt64() ? (field = v.GetInt64(), true) : false;
        };
    };
    // IsInt is false for a number outside 32 bits, so 3000000000 is refused here rather than cut
    // short.
    auto int_ = [](int& field) -> Reader {
        return [&field](const rapidjson::Value& v) {
            return v.IsInt() ? (field = v.GetInt(), true) : false;
        };
    };
    auto bool_ = [](bool& field) -> Reader {
        return [&field](const rapidjson::Value& v) {
            return v.IsBool() ? (field = v.GetBool(), true) : false;
        };
    };
    const std::map<std::string, Reader> readers = {
        {"listen", text_(listen)},
        {"db", text_(db)},
        {"pg", text_(pg)},
        {"sqlite_synchronous", text_(sqliteSynchronous)},
        {"pg_connections", int_(pgConnections)},
        {"client_key", text_(clientKey)},
        {"base_path", text_(basePath)},
        {"tls_cert", text_(tlsCert)},
        {"tls_key", text_(tlsKey)},
        {"threads", int_(threads)},
        {"db_threads", int_(dbThreads)},
        {"db_timeout", int64_(dbTimeout)},
        {"season_start", [this](const rapidjson::Value& v) { return readTime(v, seasonStart); }},
        {"season_length", int64_(seasonLength)},
        {"periods_per_season", int_(periodsPerSeason)},
        {"clock_offset", int64_(clockOffset)},
        {"ranking_interval", int64_(rankingInterval)},
        {"ranking_size", int_(rankingSize)},
        {"max_body_bytes", int64_(maxBodyBytes)},
        {"request_timeout", int64_(requestTimeout)},
        {"idle_timeout", int64_(idleTimeout)},
        {"max_score", int64_(maxScore)},
        {"score_caps", text_(scoreCaps)},
        {"max_party_size", int_(maxPartySize)},
        {"max_text_bytes", int_(maxTextBytes)},
        {"new_users_per_minute", int_(newUsersPerMinute)},
        {"scores_per_minute", int_(scoresPerMinute)},
        {"max_connections", int_(maxConnections)},
        {"max_connections_per_address", int_(maxConnectionsPerAddress)},
        {"bench_endpoint", bool_(benchEndpoint)},
        {"log_requests", bool_(logRequests)},
        {"allow_origin", [this](const rapidjson::Value& v) {
             if (!v.IsArray()) {
                 return false;
             }
             // Collected apart, so a list with one bad element leaves allowOrigins untouched; an
             // empty list clears it.
             std::vector<std::string> origins;
             for (const auto& origin : v.GetArray()) {
                 if (!origin.IsString()) {
                     return false;
                 }
                 origins.emplace_back(origin.GetString());
             }
             allowOrigins = std::move(origins);
             return true;
         }},
    };
    // Members are applied in the order of the file: when one is refused, those before it have
    // already been stored, and of two members with the same name the later one wins.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        auto reader = readers.find(name);
        if (reader == readers.end()) {
            error = path + ": unknown member \"" + name + "\"";
            return false;
        }
        if (!reader->second(it->value)) {
            error = path + ": \"" + name + "\" has the wrong kind of value";
            return false;
        }
    }
    return true;
}

bool ServerOptions::validate(std::string& error) const
{
    // The chain below stops at the first failing test, so error names one problem at a time. The
    // host and port are parsed just to see whether they can be.
    std::string host;
    uint16_t port = 0;
    if (!listenAddress(host, port)) {
        error = "listen must be HOST:PORT with an IP address and a port up to 65535, not \"" +
                listen + "\"";
    } else if (threads < 0 || threads > kMaxThreads) {
        error = "threads must be 0 (per core) to " + std::to_string(kMaxThreads);
    } else if (dbThreads < 0 || dbThreads > kMaxThreads || dbTimeout < 1 || dbTimeout > 3600) {
        error = "db_threads must be 0 (per core) to " + std::to_string(kMaxThreads) +
                " and db_timeout 1 to 3600 seconds";
    } else if (clockOffset < -kMaxClockOffset || clockOffset > kMaxClockOffset) {
        error = "clock_offset must be within " + std::to_string(kMaxClockOffset) +
                " seconds (100 years) either way";
    } else if (seasonStart < 0 || seasonStart > kLatestSeasonStart ||
               seasonLength > kMaxClockOffset) {
        error = "season_start must be from 1970 to 2500 and season_length at most 100 years";
    } else if (pgConnections < 1 || pgConnections > 10000) {
        error = "pg_connections must be 1 to 10000";
    } else if (effectiveClientKey().size() != 16) {
        error = "the client key must be 16 characters";
    } else if (periodsPerSeason < 1 || seasonLength < periodsPerSeason || seasonLength < 60) {
        // With seasonLength at least periodsPerSeason, a period cannot come out shorter than a
        // second: 60 seconds in 4 periods gives 15 each, while 90 seconds in 100 periods is
        // refused.
        error = "a season needs at least one period, one second per period and 60 seconds";
    } else if (rankingInterval < 0 || rankingInterval > kMaxClockOffset || rankingSize < 1 ||
               rankingSize > 1000) {
        error = "ranking_interval must be >= 0 and ranking_size 1 to 1000";
    } else if (maxBodyBytes < 64 || maxBodyBytes > (int64_t{1} << 30) || requestTimeout < 1 ||
               idleTimeout < 1 || requestTimeout > 86400 || idleTimeout > 86400) {
        error = "max_body_bytes must be 64 to 2^30, the timeouts 1 to 86400 seconds";
    } else if (maxScore < 0 || maxPartySize < 0 || maxTextBytes < 1) {
        error = "max_score, max_party_size and max_text_bytes cannot be negative";
    } else if (newUsersPerMinute < 0 || scoresPerMinute < 0 || maxConnections < 0 ||
               maxConnectionsPerAddress < 0) {
        error = "new_users_per_minute, scores_per_minute, max_connections and "
                "max_connections_per_address cannot be negative (0: no limit)";
    } else if (tlsCert.empty() != tlsKey.empty()) {
        error = "TLS needs both tls_cert and tls_key";
    } else if (basePath.empty() || basePath.front() != '/' || basePath.back() != '/') {
        // A single "/" passes as both beginning and end. The empty test must stay first, since
        // front() and back() are undefined on an empty string.
        error = "base_path must begin and end with /";
    } else if (auto bad = std::find_if_not(allowOrigins.begin(), allowOrigins.end(),
                                           CorsPolicy::isOriginPattern);
               bad != allowOrigins.end()) {
        error = "allow_origin: \"" + *bad +
                "\" is not an origin like http://127.0.0.1:8080 (or *)";
    } else {
        return true;
    }
    return false;
}

std::string ServerOptions::builtScoreCaps()
{
    return SABLECREST_SCORE_CAPS_FILE;
}

int ServerOptions::dbThreadCount() const
{
    // hardware_concurrency() may return 0 when the number of cores is unknown; the floor of 64
    // covers that. With 8 cores the default is 64, with 32 cores 128.
    return dbThreads > 0 ? dbThreads
                         : std::max(64, 4 * static_cast<int>(std::thread::hardware_concurrency()));
}

std::string ServerOptions::effectiveClientKey() const
{
    return clientKey.empty() ? AppSettings::getInstance().clientKey() : clientKey;
}

bool ServerOptions::listenAddress(std::string& host, uint16_t& port) const
{
    // The last colon, so that those of an IPv6 address stay in the host: "[::1]:18650" splits into
    // "::1" and 18650. An empty host or port is refused.
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == listen.size()) {
        return false;
    }
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    // in6_addr is the larger of the two address forms, so one buffer serves both parses. inet_pton
    // reads numeric addresses, so "localhost" is refused.
    in6_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1 &&
        inet_pton(AF_INET6, host.c_str(), &address) != 1) {
        return false;
    }
    int value = 0;
    for (size_t i = colon + 1; i < listen.size(); ++i) {
        // Testing value before another digit is added keeps it at 655359 or less, so the int
        // cannot overflow however long the text is. A value that passes 65535 on its last digit,
        // such as 65536, is caught after the loop.
        if (listen[i] < '0' || listen[i] > '9' || value > 65535) {
            return false;
        }
        value = value * 10 + (listen[i] - '0');
    }
    if (value > 65535) {
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}
