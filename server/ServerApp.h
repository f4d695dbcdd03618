#pragma once
// The sablecrest-server program: reads the config file and the command line, opens the
// storage, and either serves or runs an admin command.
//
//   sablecrest-server [--config FILE] [--listen HOST:PORT] [--db FILE | --pg CONNINFO] ...
//   sablecrest-server admin seasons [--db FILE | --pg CONNINFO]
//   sablecrest-server admin ranking SEASON PERIOD [--db FILE | --pg CONNINFO]
//   sablecrest-server admin clock-offset SEASON
//
// Returns the process exit code: 0 done, 1 a problem (told on standard error), 2 a command
// line that cannot be read.
#include "server/ServerOptions.h"
#include "server/storage/Storage.h"

#include <memory>
#include <ostream>

class ServerApp
{
  public:
    ServerApp(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    int run(int argc, char** argv);

    // The storage the options name: PostgreSQL when pg is set, else the SQLite file. The admin
    // commands open it read-only: they refuse a database that does not exist rather than
    // creating an empty one, and write nothing.
    static std::unique_ptr<Storage> openStorage(const ServerOptions& options,
                                                bool readOnly = false);

  private:
    int serve(const ServerOptions& options);
    int adminSeasons(const ServerOptions& options);
    int adminRanking(const ServerOptions& options, int season, int period);
    int adminClockOffset(const ServerOptions& options, int season);

    std::ostream& out_;
    std::ostream& err_;
};
