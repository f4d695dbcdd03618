/*
 * Forks a child for each run, polls until it ends or its minute is up, and returns its status and
 * output. Output goes to files rather than pipes, so a child that prints a lot cannot block on a
 * full pipe while the parent only waits. The files are numbered by a counter in a folder named
 * after the process id, which keeps runs and parallel test processes apart. expectCases builds on
 * this, with one run for each table row.
 */
#include "tests/cli/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs in the child only, so the changes to environment and working folder never reach the tests.
// It leaves through _exit, since a plain exit would run the parent's exit handlers and flush its
// copied buffers a second time. Status 127 means the program could not be started.
[[noreturn]] void execChild(const ProgramRun& run, const std::string& outPath,
                            const std::string& errPath)
{
    for (const auto& [name, value] : run.env) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // Opened before the chdir, so a relative stdinFile counts from the tests' folder; a relative
    // program path is resolved after it, from the new one.
    int in = open(run.stdinFile.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        _exit(127);
    std::string dir = run.workDir.empty() ? cliTestDir() : run.workDir;
    if (chdir(dir.c_str()) != 0)
        _exit(127);
    std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
    for (const std::string& arg : run.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(run.program.c_str(), argv.data());
    _exit(127);
}

} // namespace

// Without a newline find gives npos, and substr then returns the whole text.
std::string ProgramResult::firstErrorLine() const
{
    return err.substr(0, err.find('\n'));
}

std::string cliTestDir()
{
    // Set once, and by run() before it forks, so the child inherits the path instead of making a
    // folder for its own process id.
    static const std::string dir = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("sablecrest_cli_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return dir;
}

ProgramResult ProgramRun::run() const
{
    static int runs = 0;
    std::string base = cliTestDir() + "/run" + std::to_string(++runs);
    pid_t child = fork();
    if (child == 0)
        execChild(*this, base + ".out", base + ".err");
    ProgramResult result;
    // When fork fails the default result stands: status -1 and no output.
    if (child < 0)
        return result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int wstatus = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, and its process id once it has
    // ended.
    while (waitpid(child, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Waits for the killed child so that no zombie stays behind.
            waitpid(child, &wstatus, 0);
            result.err = "(killed after a minute)\n";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = readAll(base + ".out");
    result.err = readAll(base + ".err");
    return result;
}

void expectCases(const std::string& program, const std::vector<CommandLineCase>& cases)
{
    for (const CommandLineCase& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += " " + arg;
        // workDir keeps its default, so table rows run in cliTestDir().
        ProgramRun run{program, c.args, c.env, c.stdinFile};
        ProgramResult result = run.run();
        EXPECT_EQ(result.status, c.status) << shown << "\n" << result.err;
        if (c.messageStart.empty()) {
            EXPECT_EQ(result.err, "") << shown;
        } else {
            // A line shorter than the expected start is compared whole and so fails.
            EXPECT_EQ(result.firstErrorLine().substr(0, c.messageStart.size()), c.messageStart)
                << shown << "\n"
                << result.err;
            // A refusal is never a screenful.
            EXPECT_LE(std::count(result.err.begin(), result.err.end(), '\n'), c.maxErrorLines)
                << shown << "\n"
                << result.err;
        }
    }
}
