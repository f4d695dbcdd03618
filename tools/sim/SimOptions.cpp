#include "tools/sim/SimOptions.h"

#include "tools/common/CommandLine.h"

#include <algorithm>
#include <thread>

std::optional<int> SimOptions::parse(int argc, const char* const* argv, SimOptions& options)
{
    CommandLine cli("sablecrest-sim",
                    "Plays dungeons without a window and prints what each floor pays.");
    CLI::App& app = cli.app();
    app.add_option("--dungeon", options.dungeon, "id of the dungeon to play")->required();
    app.add_option("--runs", options.runs, "runs from the same starting party")
        ->check(CommandLine::inRange(1, 100000));
    app.add_option("--seed", options.seed, "seed of the generator (run i plays with seed + i)")
        ->check(CommandLine::seed());
    app.add_option("--save", options.save,
                   "a save file whose party plays (default: the party of a new game)");
    app.add_option("--rift", options.rift, "rift level of a rift dungeon (1 to 15)")
        ->check(CommandLine::inRange(1, 15));
    app.add_option("--max-continues", options.maxContinues,
                   "auto-continues after losses before a run counts as failed")
        ->check(CommandLine::inRange(0, 100000));
    app.add_flag("--json", options.json, "print one JSON object instead of the tables");
    app.add_option("--csv", options.csv, "write the per-floor table as CSV to FILE");
    app.add_option("--plot", options.plot,
                   "draw win rate and simulated time per floor into FILE.png (gnuplot)");
    app.add_flag("--quiet", options.quiet, "no progress line on the terminal");
    app.add_option("--jobs", options.jobs,
                   "runs played at once, in as many processes (default: one per core); the "
                   "output is the same as from one")
        ->check(CommandLine::inRange(1, 1024));
    std::optional<int> status = cli.parse(argc, argv);
    if (!status && options.jobs == 0) {
        options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return status;
}
