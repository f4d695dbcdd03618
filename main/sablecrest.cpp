// The game's entry point: reads the command line (see AppConfig) and runs the app.
//
//   sablecrest [--headless] [--frames N] [--fixed-dt S] [--seed N] [--data-dir DIR]
//              [--res-dir DIR] [--screenshot FILE | --screenshot DIR --screenshot-frames …]
//              [--analytics-log]
#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "game/app/AppDelegate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    return App::getInstance().run(config, AppDelegate::handlers(analyticsLog));
}
