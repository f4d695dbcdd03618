#pragma once
// A sablecrest-server program started by a test: its own temporary folder, its standard
// error in a log file there, its address read from the "listening on" line it prints.
#include <string>
#include <sys/types.h>
#include <vector>

class ServerProcess
{
  public:
    // args follow "--listen 127.0.0.1:0" on the program's command line.
    explicit ServerProcess(std::vector<std::string> args) : args_(std::move(args)) {}
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts the program and waits for its address; false (with the log) when it exits first.
    bool start(const std::string& logFile);
    const std::string& url() const { return url_; }
    // Sends the signal and waits for the exit; answers the exit status as waitpid gives it.
    int stop(int signal);

    // Runs the program to completion with args, answering its exit code and output.
    static int runToEnd(const std::vector<std::string>& args, std::string& output);

  private:
    std::vector<std::string> args_;
    pid_t pid_ = -1;
    std::string url_;
};
