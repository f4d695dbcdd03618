#pragma once
// Everything the ranking server can be told: where it listens, where it stores, the season
// calendar, the limits on requests and the ranking's size and refresh interval.
//
// Values come from the defaults below, then from a JSON config file (members named as the
// fields, see docs/server.md), then from the command line, each overriding the one before.
// The client key defaults to the game's built-in setting (AppSettings "client_key", which
// SABLECREST_CLIENT_KEY overrides) so the server and a game of the same build agree.
#include <cstdint>
#include <string>
#include <vector>

struct ServerOptions
{
    static constexpr int kMaxThreads = 1024;
    // The furthest the clock may be moved, and the latest season start (2500-01-01): the
    // season arithmetic stays far from the ends of its integers.
    static constexpr int64_t kMaxClockOffset = int64_t{100} * 366 * 86400;
    static constexpr int64_t kLatestSeasonStart = 16725225600;

    std::string listen = "127.0.0.1:18650";
    std::string db = "sablecrest-ranking.db"; // SQLite file; used when pg is empty
    std::string pg;                           // PostgreSQL conninfo; chosen over db when set
    std::string sqliteSynchronous = "normal";
    int pgConnections = 32;
    std::string clientKey;  // empty: the game's built-in setting
    std::string basePath = "/";
    std::string tlsCert;    // both set: HTTPS
    std::string tlsKey;
    int threads = 0;        // I/O threads; 0: one per core, at least 2
    int dbThreads = 0;      // threads for calls that touch storage; 0: four per core, >= 64
    int64_t dbTimeout = 5;  // seconds any one query (or the wait for a connection) may take
    int64_t seasonStart = 1767225600; // 2026-01-01T00:00:00Z
    int64_t seasonLength = 28 * 86400;
    int periodsPerSeason = 4;
    int64_t clockOffset = 0; // seconds added to the clock, for rehearsals and tests
    int64_t rankingInterval = 60;
    int rankingSize = 100;
    int64_t maxBodyBytes = 64 * 1024;
    int64_t requestTimeout = 10; // seconds for a whole request, headers and body
    int64_t idleTimeout = 5;     // seconds a kept-alive connection waits for the next request
    int64_t maxScore = 10000000; // points of one run
    // The file of the most points one run of each ranking map can earn (ScoreCaps); "": none,
    // only maxScore. By default the one this build's content wrote.
    std::string scoreCaps = builtScoreCaps();
    int maxPartySize = 4;
    int maxTextBytes = 64;       // each text of a party member (name, class, ...)
    // Limits on abuse (0: none). The client key ships in the game, so anyone can forge calls.
    int newUsersPerMinute = 60;         // new users created for one address in a minute
    int scoresPerMinute = 30;           // score submissions of one user in a minute
    int maxConnections = 10000;         // open connections in all
    int maxConnectionsPerAddress = 256; // open connections from one address
    bool benchEndpoint = false;  // POST "bare": a fixed enciphered answer, for the benchmark
    bool logRequests = true;
    // Origins of web pages that may call the server from a browser ("*": any); none: no
    // cross-origin headers at all.
    std::vector<std::string> allowOrigins;

    // Reads a JSON config file over the current values; false with a message on any problem
    // (unreadable, not JSON, unknown member, wrong kind of value).
    bool loadFile(const std::string& path, std::string& error);
    // Checks values that cannot work together; false with a message.
    bool validate(std::string& error) const;
    // The score caps file of this build's content.
    static std::string builtScoreCaps();
    // dbThreads, or its default for 0.
    int dbThreadCount() const;
    // The client key to use: clientKey, else the game's setting.
    std::string effectiveClientKey() const;
    // Splits listen into host and port; false when it is not HOST:PORT with an IP address
    // (IPv6 in brackets) and a port up to 65535.
    bool listenAddress(std::string& host, uint16_t& port) const;
};
