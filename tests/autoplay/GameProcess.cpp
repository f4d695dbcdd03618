/*
 * Runs the game and the ranking server as child processes for tests and reads back what they
 * print. A forked child sends its output to files and is then replaced by the program, while the
 * parent keeps just the child's pid. A positive pid_ means a child that has not been reaped yet.
 * wait, killNow and stop set it to -1 after reaping, so a later call or the destructor cannot
 * signal a number the system may have given to another process. One-shot commands go through a
 * shell pipe instead, and their text counts only if the exit status is 0.
 */
#include "tests/autoplay/GameProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& outputFile)
{
    pid_ = fork();
    // The parent leaves here, with the child's pid or with -1 from a failed fork. In the second
    // case wait returns -1 at once and the destructor does nothing.
    if (pid_ != 0) {
        return;
    }
    int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    // Set in the child alone, so the test's own environment stays as it was; the game then needs
    // no display or sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    std::string program = SABLECREST_GAME;
    argv.push_back(program.data());
    // execv wants pointers to non-const characters, so they point into a local copy that stays
    // alive until the call.
    std::vector<std::string> copy = args;
    for (std::string& arg : copy) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stdio buffers inherited from
    // the test process, and wait then reports 127.
    _exit(127);
}

GameProcess::~GameProcess()
{
    if (pid_ > 0) {
        killNow();
    }
}

int GameProcess::wait(double limitSeconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (pid_ > 0) {
        int status = 0;
        // WNOHANG returns 0 while the child still runs, which lets the loop look at the deadline
        // between polls.
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() > until) {
            killNow();
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

void GameProcess::killNow()
{
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so this blocking wait just collects the ended child and leaves no
    // zombie.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string readTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// The whole output of a shell command, or "" when it failed.
std::string outputOf(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return "";
    }
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    return pclose(pipe) == 0 ? out : "";
}

} // namespace

std::string runServerCommand(const std::vector<std::string>& args)
{
    std::string command = SABLECREST_SERVER;
    for (const std::string& arg : args) {
        command += " '" + arg + "'"; // the tests' own arguments: no quotes inside
    }
    return outputOf(command);
}

PinnedSeason pinSeasonForRankingMap(int map)
{
    // The same choice of season as every script that starts the server for the game.
    std::string line = outputOf(std::string(SABLECREST_SOURCE_DIR) + "/scripts/season-offset.sh '" +
                                SABLECREST_SERVER + "' " + std::to_string(map));
    PinnedSeason pinned;
    long long offset = 0;
    // An empty line or a missing number gives a count other than 3. Fields read before the
    // mismatch keep their values, so check ok before using them.
    pinned.ok = std::sscanf(line.c_str(), "%lld %d %d", &offset, &pinned.season,
                            &pinned.period) == 3;
    pinned.clockOffset = offset;
    return pinned;
}

RankingServer::RankingServer(const std::string& folder, int64_t clockOffset) : folder_(folder)
{
    std::filesystem::create_directories(folder);
    std::string ready = folder + "/listening.txt";
    pid_ = fork();
    if (pid_ == 0) {
        int out = ::open(ready.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int log = ::open((folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(log, 2);
        std::string program = SABLECREST_SERVER;
        std::string db = folder + "/ranking.db";
        std::string offset = std::to_string(clockOffset);
        // Port 0 lets the system pick a free port, so the real address is known only from the
        // server's output.
        execl(program.c_str(), program.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(),
              "--clock-offset", offset.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The server says "listening on <address>" once it takes connections.
    for (int i = 0; i < 200 && url_.empty(); ++i) {
        std::string text = readTextFile(ready);
        size_t at = text.find("listening on ");
        // The newline is required so that a half-written address is not taken. If the phrase is
        // absent, at is npos and this search finds nothing either; otherwise at + 13 skips the
        // phrase's 13 characters.
        size_t end = text.find('\n', at);
        if (at != std::string::npos && end != std::string::npos) {
            url_ = text.substr(at + 13, end - at - 13);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

RankingServer::~RankingServer()
{
    stop();
}

// Returns only after the server has exited, so its process no longer holds the database open. A
// second call, or the destructor after it, does nothing.
void RankingServer::stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}
