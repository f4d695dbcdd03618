// sablecrest-content: builds the master data from the content sources.
//
//   sablecrest-content --content DIR --out DIR [--key KEY]   validate and write the outputs
//   sablecrest-content --content DIR --check-only              validate only
//   sablecrest-content --content DIR --check-resources RESDIR  also fail on missing resources
//
// Every problem is printed as "FILE: PATH: message" on stderr; the exit code is 1 when there
// was any, 2 for a usage error.
#include "game/data/AppSettings.h"
#include "tools/content/ContentCompiler.h"

#include <cstdio>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: sablecrest-content --content DIR (--out DIR [--key KEY] | --check-only | "
                 "--check-resources RESDIR)\n");
    return 2;
}

int finish(const ContentReport& report)
{
    std::fputs(report.formatAll().c_str(), stderr);
    if (!report.empty())
        std::fprintf(stderr, "sablecrest-content: %d problem(s)\n", report.count());
    return report.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string content, out, resources, key = AppSettings::getInstance().masterDataKey();
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&](std::string& target) {
            if (i + 1 >= argc)
                return false;
            target = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--content")
            ok = next(content);
        else if (arg == "--out")
            ok = next(out);
        else if (arg == "--key")
            ok = next(key);
        else if (arg == "--check-resources")
            ok = next(resources);
        else if (arg == "--check-only")
            checkOnly = true;
        else
            ok = false;
        if (!ok)
            return usage();
    }
    if (content.empty() || (out.empty() && !checkOnly && resources.empty()))
        return usage();

    ContentReport report;
    if (!out.empty()) {
        ContentCompiler::compile(content, out, key, report);
        return finish(report);
    }
    auto document = ContentCompiler::load(content, report);
    if (document && !resources.empty())
        ContentCompiler::checkResources(*document, resources, report);
    return finish(report);
}
