#include "server/ServerApp.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv)
{
    // A peer that goes away mid-answer must end that connection, not the server.
    std::signal(SIGPIPE, SIG_IGN);
    return ServerApp(std::cout, std::cerr).run(argc, argv);
}
