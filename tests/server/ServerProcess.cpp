/*
 * Runs the server program as a child process, either in the background until it is stopped or to
 * its end with its output collected. start reads the first line of the child's standard output
 * through a pipe and takes url_ from it, while standard error goes to the log file. pid_ is the
 * child's id until stop has waited for it and set it back to -1, so the destructor kills only a
 * child still held.
 */
#include "ServerProcess.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pointers lead into the strings of args, which must stay alive and unchanged until execv; the
// closing null is required by execv.
std::vector<char*> argvOf(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    return argv;
}

} // namespace

ServerProcess::~ServerProcess()
{
    if (pid_ > 0) {
        stop(SIGKILL);
    }
}

bool ServerProcess::start(const std::string& logFile)
{
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    std::vector<std::string> args = {SABLECREST_SERVER_BIN, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), args_.begin(), args_.end());
    pid_ = fork();
    if (pid_ == 0) {
        int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out[1], 1);
        dup2(log, 2);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv = argvOf(args);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // With the write end still open here, fgets would never see the end of the pipe if the child
    // exited without printing.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[512];
    bool started = false;
    if (fgets(line, sizeof line, lines)) {
        std::string text = line;
        const std::string prefix = "listening on ";
        if (text.starts_with(prefix)) {
            url_ = text.substr(prefix.size());
            while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r')) {
                url_.pop_back();
            }
            started = true;
        }
    }
    fclose(lines);
    if (!started) {
        stop(SIGKILL);
    }
    return started;
}

int ServerProcess::stop(int signal)
{
    // Without a child pid_ is -1, and kill would take that as every process it may signal.
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

int ServerProcess::runToEnd(const std::vector<std::string>& given, std::string& output)
{
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    std::vector<std::string> args = {SABLECREST_SERVER_BIN};
    args.insert(args.end(), given.begin(), given.end());
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv = argvOf(args);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    output.clear();
    char buffer[4096];
    ssize_t n;
    // Reading comes before waitpid, because a child that fills the pipe blocks until someone reads
    // it.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
