/*
 * Turns the command line and an optional JSON config file into one ServerOptions, then either
 * serves or runs one admin command with it. run() layers the values: built-in defaults, then the
 * file, then the options actually given, and validates the result before using it. serve() joins
 * caps, storage, service, log and HTTP server and blocks while the server runs; the admin commands
 * print to out_ and return. Once the arguments are parsed, a failure is reported on err_ and gives
 * exit status 1, and so does a std::exception from any of the commands.
 */
#include "server/ServerApp.h"

#include "common/CommandLine.h"
#include "server/HttpServer.h"
#include "server/RankingService.h"
#include "server/RequestLog.h"
#include "server/ScoreCaps.h"
#include "server/storage/PgStorage.h"
#include "server/storage/SqliteStorage.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <ctime>
#include <thread>

namespace {

std::string isoTime(int64_t unixTime)
{
    std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The present as the service and the calendar lookups see it, so that one offset moves them
// together. adminClockOffset() reads the plain clock instead.
int64_t clockNow(const ServerOptions& options)
{
    return static_cast<int64_t>(std::time(nullptr)) + options.clockOffset;
}

// The values given on the command line; each one set overrides the config file. They start
// as the built-in defaults, so that --help shows those.
struct GivenValues
{
    // Must stay the first member: the initialisers below read it, and members are initialised in
    // the order of their declaration.
    ServerOptions defaults;
    std::string config, listen = defaults.listen, db = defaults.db, pg, tlsCert, tlsKey;
    std::string scoreCaps; // its default names this build's folder: not shown by --help
    int threads = defaults.threads;
    int64_t rankingInterval = defaults.rankingInterval, clockOffset = defaults.clockOffset;
    bool benchEndpoint = false, quiet = false;
    std::vector<std::string> allowOrigins;
};

} // namespace

std::unique_ptr<Storage> ServerApp::openStorage(const ServerOptions& options, bool readOnly)
{
    StorageAccess access = readOnly ? StorageAccess::ReadOnly : StorageAccess::ReadWrite;
    if (!options.pg.empty()) {
        return std::make_unique<PgStorage>(options.pg, options.pgConnections, access,
                                           static_cast<int>(options.dbTimeout));
    }
    return std::make_unique<SqliteStorage>(options.db, options.sqliteSynchronous, access,
                                           static_cast<int>(options.dbTimeout));
}

int ServerApp::run(int argc, char** argv)
{
    CommandLine cli("sablecrest-server",
                    "The ranking server of Sablecrest: the game's enciphered login, ranking and "
                    "score calls over HTTP or HTTPS, users, scores and rankings in SQLite or "
                    "PostgreSQL. Command-line values override the config file; docs/server.md "
                    "lists every setting.");
    CLI::App& app = cli.app();
    GivenValues given;
    app.add_option("--config", given.config, "JSON config file")->check(CLI::ExistingFile);
    auto* listen = app.add_option("--listen", given.listen,
                                  "address to serve on, HOST:PORT (port 0: any free port)")
                       ->check(CLI::Validator(
                           [](std::string& text) -> std::string {
                               // A throwaway ServerOptions lets listenAddress() judge the text,
                               // the same method that serve() later splits the address with. For
                               // CLI11 an empty string means that the value is valid, and any
                               // other is the error message.
                               ServerOptions probe;
                               probe.listen = text;
                               std::string host;
                               uint16_t port = 0;
                               return probe.listenAddress(host, port)
                                          ? ""
                                          : "must be HOST:PORT with an IP address and a port "
                                            "up to 65535 (127.0.0.1:18650, [::1]:0), not " +
                                                text;
                           },
                           ""));
    auto* db = app.add_option("--db", given.db, "SQLite database file (the default storage)");
    auto* pg = app.add_option("--pg", given.pg, "PostgreSQL conninfo; chosen over --db");
    auto* cert = app.add_option("--tls-cert", given.tlsCert, "PEM certificate chain: HTTPS");
    auto* key = app.add_option("--tls-key", given.tlsKey, "PEM private key for --tls-cert");
    auto* caps = app.add_option("--score-caps", given.scoreCaps,
                                "the content's file of the most points a run of each ranking "
                                "map can earn (default: the one this build's content wrote; "
                                "\"\": no caps, only max_score)");
    auto* threads = app.add_option("--threads", given.threads, "worker threads (0: per core)")
                        ->check(CommandLine::inRange(0, ServerOptions::kMaxThreads));
    auto* interval =
        app.add_option("--ranking-interval", given.rankingInterval,
                       "seconds between rebuilds of the running period's ranking")
            ->check(CommandLine::inRange(0, static_cast<double>(ServerOptions::kMaxClockOffset)));
    auto* offset =
        app.add_option("--clock-offset", given.clockOffset,
                       "seconds added to the clock (rehearsals and tests)")
            ->check(CommandLine::inRange(-static_cast<double>(ServerOptions::kMaxClockOffset),
                                         static_cast<double>(ServerOptions::kMaxClockOffset)));
    auto* bench = app.add_flag("--bench-endpoint", given.benchEndpoint,
                               "also answer POST bare with a fixed body (load benchmark)");
    auto* quiet = app.add_flag("--quiet", given.quiet, "no line per request");
    auto* origins = app.add_option("--allow-origin", given.allowOrigins,
                                   "origin of a web page that may call the server from a "
                                   "browser, like http://127.0.0.1:8080 (repeatable; *: any)")
                       ->type_name("ORIGIN");
    // Lets an option of the main command stand after a subcommand too: in "admin seasons --db
    // x.db" the --db is passed up to the parent. Subcommands take this setting over when they are
    // created, so it has to come before add_subcommand().
    app.fallthrough();

    auto* admin = app.add_subcommand("admin", "inspect the database instead of serving");
    // "admin" without a command is an error, so it cannot fall through to serve() at the end of
    // run().
    admin->require_subcommand(1);
    auto* seasons = admin->add_subcommand("seasons", "the calendar and each season's totals");
    auto* ranking = admin->add_subcommand("ranking", "the ranking document of one period");
    int season = 0, period = 0;
    // No range check here: the number of periods can come from the config file, which is not read
    // yet. adminRanking() checks both numbers against the calendar.
    ranking->add_option("SEASON", season,
                        "season number as on the wire, from 0 (the game shows it + 1)")
        ->required();
    ranking->add_option("PERIOD", period, "period number")->required();
    auto* clock = admin->add_subcommand(
        "clock-offset", "print the --clock-offset that puts the server about an hour into season "
                        "SEASON (rehearsals and tests that need a season of their choosing)");
    int offsetSeason = 0;
    clock->add_option("SEASON", offsetSeason, "season number as on the wire, from 0")->required()->check(
        CLI::Range(0, 100000));
    if (auto status = cli.parse(argc, argv)) {
        return *status;
    }

    ServerOptions options;
    std::string problem;
    if (!given.config.empty() && !options.loadFile(given.config, problem)) {
        err_ << "sablecrest-server: " << problem << "\n";
        return 1;
    }
    // count() tells an option that was given from one left at its default. Without this test the
    // default of --listen would overwrite the address from the file.
    if (listen->count()) options.listen = given.listen;
    if (db->count()) options.db = given.db;
    // openStorage() looks at pg first, so a conninfo from the file would hide a database named by
    // --db. With pg in the file and --db x.db on the command line, pg is cleared and SQLite opens
    // x.db; with --db and --pg both given, pg wins.
    if (db->count() && !pg->count()) options.pg.clear();
    if (pg->count()) options.pg = given.pg;
    if (cert->count()) options.tlsCert = given.tlsCert;
    if (key->count()) options.tlsKey = given.tlsKey;
    if (caps->count()) options.scoreCaps = given.scoreCaps;
    if (threads->count()) options.threads = given.threads;
    if (interval->count()) options.rankingInterval = given.rankingInterval;
    if (offset->count()) options.clockOffset = given.clockOffset;
    if (bench->count()) options.benchEndpoint = true;
    // The flag works in one direction: leaving out --quiet keeps what the file says.
    if (quiet->count()) options.logRequests = false;
    // Replaces the file's list rather than adding to it.
    if (origins->count()) options.allowOrigins = given.allowOrigins;
    if (!options.validate(problem)) {
        err_ << "sablecrest-server: " << problem << "\n";
        return 1;
    }
    try {
        if (seasons->parsed()) {
            return adminSeasons(options);
        }
        if (ranking->parsed()) {
            return adminRanking(options, season, period);
        }
        if (clock->parsed()) {
            return adminClockOffset(options, offsetSeason);
        }
        return serve(options);
    } catch (const std::exception& error) {
        err_ << "sablecrest-server: " << error.what() << "\n";
        return 1;
    }
}

// The order of the locals carries their lifetimes: the server's callbacks hold references to
// service and log, and the service's clock holds one to options, which lives in run(). Locals are
// destroyed in reverse, so the server goes before the objects its callbacks use. Keep it declared
// after them.
int ServerApp::serve(const ServerOptions& options)
{
    ScoreCaps caps;
    std::string problem;
    // An empty path skips the loading; caps then stays empty and capOf() answers kNoCap. A path
    // that fails to load ends the start instead of serving without caps.
    if (!options.scoreCaps.empty() && !caps.load(options.scoreCaps, problem)) {
        err_ << "sablecrest-server: " << problem << "\n";
        return 1;
    }
    std::unique_ptr<Storage> storage = openStorage(options);
    RankingService service(options, *storage, [&options] { return clockNow(options); }, caps);
    RequestLog log(options.logRequests);
    HttpServerLimits limits;
    limits.maxBodyBytes = static_cast<size_t>(options.maxBodyBytes);
    limits.requestTimeout = std::chrono::seconds(options.requestTimeout);
    limits.idleTimeout = std::chrono::seconds(options.idleTimeout);
    limits.maxConnections = options.maxConnections;
    limits.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    HttpServer server(
        limits,
        [&service](HttpRequestView request, HttpReply reply) {
            service.handle(std::move(request), std::move(reply));
        },
        [&log](const HttpRequestView& request, const HttpAnswer& answer, size_t bytes,
               double millis) { log.write(request, answer, bytes, millis); });
    server.allowOrigins(CorsPolicy(options.allowOrigins));
    // The certificate alone decides on HTTPS. When useTls() fails the start ends, so there is no
    // fall back to plain HTTP.
    bool tls = !options.tlsCert.empty();
    if (tls && !server.useTls(options.tlsCert, options.tlsKey, problem)) {
        err_ << "sablecrest-server: " << problem << "\n";
        return 1;
    }
    std::string host;
    uint16_t port = 0;
    options.listenAddress(host, port);
    if (!server.bind(host, port, problem)) {
        err_ << "sablecrest-server: " << problem << "\n";
        return 1;
    }
    // An IPv6 address needs brackets, since its colons would run into the port: ::1 with port 8080
    // is shown as [::1]:8080.
    std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    // Takes server.port() and not port: for port 0 the system picks a free one at bind(), and the
    // line printed below must name the port really in use.
    std::string url = std::string(tls ? "https" : "http") + "://" + shownHost + ":" +
                      std::to_string(server.port()) + options.basePath;
    // Tests and scripts wait for this one line on standard output.
    out_ << "listening on " << url << std::endl;
    SeasonPeriod now = service.calendar().at(clockNow(options));
    // PostgreSQL is named without its conninfo, which can carry a password.
    log.note("sablecrest-server serving " + url + " with " +
             (options.pg.empty() ? "SQLite " + options.db : std::string("PostgreSQL")) +
             "; season " + std::to_string(now.season) + " on the wire (the game shows " +
             std::to_string(SeasonCalendar::shownSeason(now.season)) + ") period " + std::to_string(now.period));
    // The I/O threads never wait (storage has threads of its own): one per core.
    int count = options.threads > 0
                    ? options.threads
                    : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    // Blocks while the server runs. When threads is 0, count is at least 2, which also covers
    // hardware_concurrency() returning 0 where it cannot tell.
    server.run(count);
    service.stop(); // its workers answer through the server, which goes first
    log.note("sablecrest-server stopped");
    return 0;
}

int ServerApp::adminSeasons(const ServerOptions& options)
{
    std::unique_ptr<Storage> storage = openStorage(options, true);
    SeasonCalendar calendar(options.seasonStart, options.seasonLength, options.periodsPerSeason);
    SeasonPeriod now = calendar.at(clockNow(options));
    // The player sees the wire's season s as "Season s + 1": both are printed.
    out_ << "season 1 (0 on the wire) begins " << isoTime(calendar.start()) << "; a season lasts "
         << calendar.seasonLength() << " s in " << calendar.periodsPerSeason() << " periods\n";
    if (now.isNone()) {
        out_ << "now: before the first season\n";
    } else {
        out_ << "now: season " << SeasonCalendar::shownSeason(now.season) << " (" << now.season
             << " on the wire) period " << now.period << " (period ends " << isoTime(now.periodEnd) << ", season ends "
             << isoTime(now.seasonEnd) << ")\n";
    }
    out_ << "season  wire  begins                ends                  players  scores  points\n";
    for (const SeasonSummary& s : storage->seasons()) {
        // The times come from the configuration and not from the storage, so a changed season
        // start or length moves the dates shown for stored seasons too. Period 1 serves both
        // columns, as its seasonEnd is the end of the whole season.
        SeasonPeriod first = calendar.period(s.season, 1);
        char line[160];
        std::snprintf(line, sizeof line, "%6d  %4d  %s  %s  %7lld  %6lld  %lld\n",
                      SeasonCalendar::shownSeason(s.season), s.season,
                      isoTime(first.periodStart).c_str(), isoTime(first.seasonEnd).c_str(),
                      static_cast<long long>(s.players), static_cast<long long>(s.submissions),
                      static_cast<long long>(s.points));
        out_ << line;
    }
    return 0;
}

// One line of key=value pairs, for scripts: the offset, the season and period it lands in,
// and the season number the game receives there. Needs no database.
int ServerApp::adminClockOffset(const ServerOptions& options, int season)
{
    SeasonCalendar calendar(options.seasonStart, options.seasonLength, options.periodsPerSeason);
    // An hour in, or half the period when periods are shorter, so a run started now ends in
    // the same period.
    SeasonPeriod first = calendar.period(season, 1);
    // A first period of 7200 s or more gives 3600; one of 600 s gives 300.
    int64_t into = std::min<int64_t>(3600, (first.periodEnd - first.periodStart) / 2);
    // The plain clock, not clockNow(): the offset printed is the full value for --clock-offset, so
    // one already set in the options must not be counted in.
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    // With a start of 1000, seasons of 10000 s in one period, season 2, now 5000 and into 3600
    // this is 1000 + 20000 + 3600 - 5000 = 19600. The shifted clock then reads 24600, which is
    // 3600 s into season 2.
    int64_t offset = calendar.clockOffsetFor(season, now, into);
    SeasonPeriod there = calendar.at(now + offset);
    out_ << "clock_offset=" << offset << " season=" << there.season << " period=" << there.period
         << " wire_season=" << SeasonCalendar::wireSeason(there.season) << "\n";
    return 0;
}

int ServerApp::adminRanking(const ServerOptions& options, int season, int period)
{
    SeasonCalendar calendar(options.seasonStart, options.seasonLength, options.periodsPerSeason);
    // Checked before the storage is opened, so a wrong number is answered without touching the
    // database. A negative season or a period outside the calendar's range gives none, while a
    // season still to come passes.
    SeasonPeriod p = calendar.period(season, period);
    if (p.isNone()) {
        err_ << "sablecrest-server: no season " << season << " period " << period << " (periods "
             << "run from 1 to " << calendar.periodsPerSeason() << ")\n";
        return 1;
    }
    std::unique_ptr<Storage> storage = openStorage(options, true);
    // A read-only look: a kept final document if there is one, else built from the scores.
    std::optional<std::string> text = storage->finalRanking(season, period);
    if (!text) {
        RankingBoard board(*storage, 0, options.rankingSize);
        text = board.build(p, clockNow(options));
    }
    // Parsed and written again for the indentation; the members keep their order.
    rapidjson::Document doc;
    doc.Parse(text->c_str());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    doc.Accept(writer);
    out_ << buffer.GetString() << "\n";
    return 0;
}
