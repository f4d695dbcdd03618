/*
 * Fills a SimOptions from the command line and settles what the declared options cannot express
 * alone. Each option is bound to a field of the caller's struct, so a field whose option is absent
 * keeps the default it came with. After the parse come the rules that span several options, then
 * the number of jobs. An empty result means go on; a status means stop and exit with it.
 */
#include "tools/sim/SimOptions.h"

#include "common/CommandLine.h"

#include <algorithm>
#include <thread>

std::optional<int> SimOptions::parse(int argc, const char* const* argv, SimOptions& options)
{
    CommandLine cli("sablecrest-sim",
                    "Plays dungeons without a window and prints what each floor pays.");
    CLI::App& app = cli.app();
    CLI::Option* dungeon = app.add_option("--dungeon", options.dungeon, "id of the dungeon to play");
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
    app.add_option("--write-save", options.writeSave,
                   "write the save the last run left to FILE (its party after the run), for "
                   "the next dungeon's --save");
    app.add_flag("--quiet", options.quiet, "no progress line on the terminal");
    app.add_option("--jobs", options.jobs,
                   "runs played at once, in as many processes (default: one per core); the "
                   "output is the same as from one")
        ->check(CommandLine::inRange(1, 1024));
    CLI::Option* makeSave = app.add_option(
        "--make-save", options.makeSave,
        "write FILE, a save holding a party made for balancing (--hero, --rarity), and stop");
    // Playing a dungeon and making a save are separate modes, so naming both is refused during the
    // parse; naming neither is caught after it.
    makeSave->excludes(dungeon);
    app.add_option("--hero", options.heroes,
                   "with --make-save: a hero CLASS:LEVEL in full gear with its skill points "
                   "spent (repeat for up to four; the first leads)")
        ->needs(makeSave);
    app.add_option("--rarity", options.rarity,
                   "with --make-save: rarity of the heroes' gear (0 common ... 3 legend)")
        ->check(CommandLine::inRange(0, 3))
        ->needs(makeSave);
    // Nothing below may run before this, since the bound fields get their values here.
    if (auto status = cli.parse(argc, argv)) {
        return status;
    }
    if (options.makeSave.empty() && options.dungeon.empty()) {
        return cli.fail("--dungeon is required; see sablecrest-sim --help", 2);
    }
    // The needs() rule above only ties --hero to --make-save; the opposite direction has to be
    // tested by hand.
    if (!options.makeSave.empty() && options.heroes.empty()) {
        return cli.fail("--make-save needs at least one --hero CLASS:LEVEL", 2);
    }
    // The range check starts at 1, so 0 can only be the untouched default. hardware_concurrency()
    // may return 0 when the count is unknown, and max turns that into one job.
    if (options.jobs == 0) {
        options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return std::nullopt;
}
