// sablecrest-assets: generates every image, font and sound the game loads, from the templates,
// palettes and parameters under assets/ and the fonts installed on the system.
//
//   sablecrest-assets --res <dir> --assets <dir> [--master <master.json>] [--contact <dir>]
//                     [--seed <n>] [--force]
//
// The output is a function of the inputs alone: the same inputs and seed give the same bytes.
// A stamp of the inputs is kept in <res>/.assets-stamp; when it matches, nothing is regenerated.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/assets/AssetGenerator.h"

int main(int argc, char** argv)
{
    GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--res") {
            options.resDir = value();
        } else if (arg == "--assets") {
            options.assetsDir = value();
        } else if (arg == "--master") {
            options.masterJson = value();
        } else if (arg == "--contact") {
            options.contactDir = value();
        } else if (arg == "--seed") {
            options.seed = static_cast<uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        } else if (arg == "--force") {
            options.force = true;
        } else {
            std::fprintf(stderr, "sablecrest-assets: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.resDir.empty() || options.assetsDir.empty()) {
        std::fprintf(stderr,
                     "usage: sablecrest-assets --res <dir> --assets <dir> [--master <json>] "
                     "[--contact <dir>] [--seed <n>] [--force]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    GeneratorReport report = runGenerator(options);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (report.upToDate) {
        std::printf("sablecrest-assets: up to date\n");
        return 0;
    }
    std::printf("sablecrest-assets: %d files in %.1f s%s\n", report.files, seconds,
                report.masterLoaded ? "" : " (no master data: fixed sets only)");
    return report.failures == 0 ? 0 : 1;
}
