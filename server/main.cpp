#include "server/ServerApp.h"

#include <csignal>
#include <iostream>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    // A peer that goes away mid-answer must end that connection, not the server.
    std::signal(SIGPIPE, SIG_IGN);
    // Every connection is a file descriptor: allow as many as the system lets this process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    return ServerApp(std::cout, std::cerr).run(argc, argv);
}
