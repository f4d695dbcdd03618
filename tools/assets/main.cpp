// sablecrest-assets: generates every image, font and sound the game loads, from the templates,
// palettes and parameters under assets/ and the fonts installed on the system.
//
//   sablecrest-assets --res <dir> --assets <dir> [--master <master.json>] [--contact <dir>]
//                     [--seed <n>] [--force] [--quiet]
//
// The output is a function of the inputs alone: the same inputs and seed give the same bytes.
// A stamp of the inputs is kept in <res>/.assets-stamp; when it matches, nothing is regenerated.
// On a terminal each stage shows on one line that is rewritten in place.
#include <chrono>
#include <cstdio>
#include <string>

#include "common/CommandLine.h"
#include "common/ProgressLine.h"
#include "tools/assets/AssetGenerator.h"

int main(int argc, char** argv)
{
    CommandLine cli("sablecrest-assets",
                    "Generates the game's images, fonts and sounds from assets/ and the master "
                    "data; the same inputs and seed give the same bytes.");
    GeneratorOptions options;
    bool quiet = false;
    CLI::App& app = cli.app();
    app.add_option("--res", options.resDir, "Folder the resources are written to")
        ->type_name("DIR")
        ->required();
    app.add_option("--assets", options.assetsDir, "Folder of the templates and palettes")
        ->type_name("DIR")
        ->required();
    app.add_option("--master", options.masterJson,
                   "The merged master data (content/master.json of the build); without it only "
                   "the fixed sets are made")
        ->type_name("FILE");
    app.add_option("--contact", options.contactDir,
                   "Folder for the review pictures (default: none are made)")
        ->type_name("DIR");
    app.add_option("--seed", options.seed, "Seed of every random choice")->type_name("N");
    app.add_flag("--force", options.force, "Regenerate even when the inputs are unchanged");
    app.add_flag("--quiet", quiet, "No progress and no summary line (errors still show)");
    if (auto status = cli.parse(argc, argv))
        return *status;

    ProgressLine progress(cli.program(), quiet);
    options.onStage = [&](int index, int count, const std::string& stage) {
        progress.stage(index, count, stage);
    };
    auto start = std::chrono::steady_clock::now();
    GeneratorReport report = runGenerator(options);
    progress.finish();
    if (!report.error.empty())
        return cli.fail(report.error);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (report.failures > 0)
        return cli.fail(std::to_string(report.failures) + " file(s) could not be made");
    if (quiet)
        return 0;
    if (report.upToDate)
        std::printf("sablecrest-assets: up to date\n");
    else
        std::printf("sablecrest-assets: %d files in %.1f s%s\n", report.files, seconds,
                    report.masterLoaded ? "" : " (no master data: fixed sets only)");
    return 0;
}
