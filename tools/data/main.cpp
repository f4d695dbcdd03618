#include "tools/data/DataInspector.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return DataInspector(std::cout, std::cerr).run(args);
}
