// The game's entry point: reads the command line (see AppConfig) and runs the app.
//
//   sablecrest [--headless] [--frames N] [--fixed-dt S] [--seed N] [--data-dir DIR]
//              [--res-dir DIR] [--screenshot FILE | --screenshot DIR --screenshot-frames …]
//              [--analytics-log]
#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "engine/base/FileUtil.h"
#include "game/app/AppDelegate.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Resource names start with "res/"; they are looked up beside the folder of the program
// (build/main/../res in the build tree), then in the current folder.
void addDefaultSearchPaths()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    FileUtil& files = FileUtil::getInstance();
    if (!error) {
        files.addSearchPath(exe.parent_path().parent_path().string());
    }
    files.addSearchPath(std::filesystem::current_path(error).string());
}

} // namespace

int main(int argc, char** argv)
{
    AppConfig config;
    std::string error;
    if (!AppConfig::parse(argc, argv, config, error)) {
        std::fprintf(stderr, "sablecrest: %s\n", error.c_str());
        return 2;
    }
    bool analyticsLog = std::getenv("SABLECREST_ANALYTICS_LOG") != nullptr;
    for (const std::string& extra : config.extra) {
        if (extra == "--analytics-log") {
            analyticsLog = true;
        } else {
            std::fprintf(stderr, "sablecrest: unknown option %s\n", extra.c_str());
            return 2;
        }
    }
    addDefaultSearchPaths();
    return App::getInstance().run(config, AppDelegate::handlers(analyticsLog));
}
