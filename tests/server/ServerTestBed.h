#pragma once
// What one server test needs around the program: a temporary folder of its own, a storage of
// its own (a SQLite file there, or a fresh database in the PostgreSQL test cluster) and
// servers started over it.
#include "ServerProcess.h"

#include <memory>
#include <string>
#include <vector>

enum class Backend
{
    Sqlite,
    Postgres
};

std::string backendName(Backend backend);
// The whole file; empty when it cannot be read.
std::string readFileText(const std::string& path);

class ServerTestBed
{
  public:
    explicit ServerTestBed(Backend backend);
    ~ServerTestBed();

    // Why this back end cannot be tested here; empty when it can.
    const std::string& unavailable() const { return unavailable_; }
    // --db FILE or --pg CONNINFO
    std::vector<std::string> storageArgs() const;
    // A server over this storage with the extra arguments; null when it does not start.
    std::unique_ptr<ServerProcess> start(const std::vector<std::string>& extra = {});

    const std::string& dir() const { return dir_; }
    std::string logFile() const { return dir_ + "/server.log"; }
    std::string logText() const;
    // A config file whose first season (season 0 on the wire) began 4100 s ago, with seasons of
    // 4000 s in four periods of 1000 s: now is season 1, period 1 (900 s left; the game shows
    // it as Season 2), and the period before it, season 0
    // period 4, closed 100 s ago. extraMembers (JSON members with a leading comma) are added.
    std::string seasonConfig(const std::string& extraMembers = "") const;
    // Writes a file into the folder and answers its path.
    std::string writeFile(const std::string& name, const std::string& text) const;

  private:
    Backend backend_;
    std::string dir_;
    std::string unavailable_;
    std::string adminConninfo_;
    std::string database_;
};
