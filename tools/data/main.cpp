/*
 * Passes the arguments after the program name to DataFileTool and returns its exit code.
 */
#include "tools/data/DataFileTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return DataFileTool(std::cout, std::cerr).run(args);
}
