// The game's entry point: reads the command line (the options of AppConfig and the game's own;
// `sablecrest --help` lists them) and runs the app.
#include "common/CommandLine.h"
#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "engine/base/FileUtil.h"
#include "engine/platform/Device.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameDirector.h"
#include "game/autoplay/AutoplayRun.h"
#ifdef __EMSCRIPTEN__
#include "game/autoplay/PageProbe.h"
#include "platform/web/WebPageBridge.h"
#endif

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
    bool autoplay = false;
    cli.app().add_flag("--autoplay", autoplay,
                       "Play the game's acceptance run by itself through its own input (the "
                       "first three dungeons, the shop, gear, a skill, the settings, a second "
                       "hero, a ranking dungeon and the ranking screen); one line per step, a "
                       "screenshot of every screen into the --screenshot folder; exit status 0 "
                       "when every step was done");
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
#ifdef __EMSCRIPTEN__
    // The page's tests look at the screen through the autoplay's probe.
    WebPageBridge::setProbe(&PageProbe::describeRunningScreen);
#endif
    AppHandlers handlers = AppDelegate::handlers(analyticsLog);
    if (!autoplay) {
        return App::getInstance().run(config, handlers);
    }
    // The autoplay never opens the desktop's browser (the review prompt's store link and the
    // like): addresses go to the recording stand-in.
    Device::setRecordOnly(true);
    // The screenshot option names the folder for the run's screens, not one frame's picture.
    std::string shots = config.screenshot;
    config.screenshot.clear();
    config.screenshotFrames.clear();
    if (!config.frames) {
        config.frames = AutoplayRun::kMaxFrames;
    }
    handlers.onStart = [start = handlers.onStart, shots] {
        if (start && !start()) {
            return false;
        }
        AutoplayRun::install(shots);
        return true;
    };
    return AutoplayRun::finish(App::getInstance().run(config, handlers));
}
