// The game's entry point: reads the command line (the options of AppConfig and the game's own;
// `sablecrest --help` lists them) and runs the app.
#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "engine/base/FileUtil.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameDirector.h"
#include "tools/common/CommandLine.h"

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
    CommandLine cli("sablecrest", "Sablecrest: a party of heroes fights its way down dungeon "
                                  "floors. Without a display, run it with --headless.");
    AppConfig config;
    config.addOptions(cli.app());
    bool analyticsLog = std::getenv("SABLECREST_ANALYTICS_LOG") != nullptr;
    cli.app().add_flag("--analytics-log", analyticsLog,
                       "Log analytics events to analytics.jsonl in the data folder (also "
                       "$SABLECREST_ANALYTICS_LOG; nothing leaves the machine)");
    if (auto status = cli.parse(argc, argv)) {
        return *status;
    }
    if (!config.dataDir.empty()) {
        FileUtil::getInstance().setWritablePath(config.dataDir);
    }
    if (std::string problem = GameDirector::getInstance().saveLocationProblem(); !problem.empty()) {
        return cli.fail(problem);
    }
    addDefaultSearchPaths();
    return App::getInstance().run(config, AppDelegate::handlers(analyticsLog));
}
