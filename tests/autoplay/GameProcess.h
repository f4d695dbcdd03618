#pragma once
// The game as a separate process, as a user starts it: its output goes to a file, and it can
// be waited for (with a generous limit, after which it is killed) or killed at any moment.
#include <cstdint>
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

// The output of our ranking server run to its end with args (its admin commands); "" when it
// failed.
std::string runServerCommand(const std::vector<std::string>& args);

// A season of the server's calendar chosen for the ranking map it makes the game play, with
// the clock offset that puts the server an hour into its first period, as
// scripts/season-offset.sh chooses it. ok is false when the script could not say.
struct PinnedSeason
{
    bool ok = false;
    int64_t clockOffset = 0;
    int season = 0;
    int period = 0;
};
PinnedSeason pinSeasonForRankingMap(int map);

// Our ranking server on a free loopback port with its database in folder (ranking.db), its
// clock moved by clockOffset seconds, for as long as the object lives (or until stop());
// url() is "" when it did not start.
class RankingServer
{
  public:
    explicit RankingServer(const std::string& folder, int64_t clockOffset = 0);
    ~RankingServer();
    const std::string& url() const { return url_; }
    std::string database() const { return folder_ + "/ranking.db"; }
    void stop();

  private:
    pid_t pid_ = -1;
    std::string folder_;
    std::string url_;
};
