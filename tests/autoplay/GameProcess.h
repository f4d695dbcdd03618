#pragma once
// The game as a separate process, as a user starts it: its output goes to a file, and it can
// be waited for (with a generous limit, after which it is killed) or killed at any moment.
#include <string>
#include <vector>

#include <sys/types.h>

class GameProcess
{
  public:
    // Starts the game with the arguments; stdout and stderr go to outputFile.
    GameProcess(const std::vector<std::string>& args, const std::string& outputFile);
    ~GameProcess();

    // The exit status once it ended; -1 when it was killed, died on a signal or outlived the
    // limit (it is then killed).
    int wait(double limitSeconds);
    void killNow();

  private:
    pid_t pid_ = -1;
};

// The whole text of a file ("" when it cannot be read).
std::string readTextFile(const std::string& path);

// Our ranking server on a free loopback port with its database in folder, for as long as the
// object lives; url() is "" when it did not start.
class RankingServer
{
  public:
    explicit RankingServer(const std::string& folder);
    ~RankingServer();
    const std::string& url() const { return url_; }

  private:
    pid_t pid_ = -1;
    std::string url_;
};
