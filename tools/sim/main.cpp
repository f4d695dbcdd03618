// sablecrest-sim: plays dungeons without a window and prints what each floor pays, for
// balancing the content. See docs/content.md for the tables of the shipped dungeons.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "engine/base/Random.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "common/ProgressLine.h"
#include "tools/sim/PartyMaker.h"
#include "tools/sim/DungeonSimulator.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReport.h"

namespace {

constexpr const char* kProgram = "sablecrest-sim";

// Hands the status back so that a caller can report and return in one statement. Here 2 stands for
// a bad request or a failed set-up, 1 for runs or output that failed.
int refuse(const std::string& message, int status)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return status;
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A file that could not be opened also ends up here as false, because the stream is then
    // already in a failed state.
    return static_cast<bool>(out);
}

// Whether path can be written, found before a long simulation rather than after it. The probe
// opens without truncating, and removes the file only when the probe made it.
bool canWrite(const std::string& path, std::string& why)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        why = "it is a folder";
        return false;
    }
    // Must be asked before the open, which creates a missing file and would make the answer yes
    // every time.
    bool existed = std::filesystem::exists(path, ignored);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed) {
        std::filesystem::remove(path, ignored);
    }
    return true;
}

// The save document enciphered as the game writes its save file.
bool writeSaveFile(const std::string& path, const std::string& document)
{
    // An empty document counts as a failure, and the && stops before writeText, so a file already
    // at that path is not truncated.
    return !document.empty() &&
           writeText(path, DataEncryption::encryptWithBase64(
                               document, AppSettings::getInstance().saveKey()));
}

// --make-save: the party of the --hero options, written as a save for --save.
int makeSave(DungeonSimulator& simulator, const SimOptions& options)
{
    // All heroes are parsed before the game is set up, so a mistyped one ends the program early
    // and nothing is written.
    std::vector<PartyHero> heroes;
    std::string error;
    for (const std::string& text : options.heroes) {
        PartyHero hero;
        if (!PartyMaker::parseHero(text, hero, error)) {
            return refuse(error, 2);
        }
        heroes.push_back(hero);
    }
    if (!simulator.initGame(error)) {
        return refuse(error, 2);
    }
    // Seeded after initGame, so numbers drawn during the set-up cannot shift the state from which
    // writeSave starts.
    Random::getInstance().seed(options.seed);
    if (!PartyMaker::writeSave(heroes, options.rarity, options.makeSave, error)) {
        return refuse(error, 2);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    SimOptions options;
    // Tests whether a status is present, not its value: the 0 after --help must stop the program
    // too.
    if (auto status = SimOptions::parse(argc, argv, options)) {
        return *status;
    }
    for (const std::string& output : {options.csv, options.plot, options.writeSave}) {
        std::string why;
        if (!output.empty() && !canWrite(output, why)) {
            return refuse("cannot write " + output + ": " + why, 1);
        }
    }
    DungeonSimulator simulator;
    std::string error;
    if (!options.makeSave.empty()) {
        return makeSave(simulator, options);
    }
    if (!simulator.init(options, error)) {
        return refuse(error, 2);
    }
    SimResult result;
    {
        // The block ends the progress line's life before any message or table is printed.
        ProgressLine progress(kProgram, options.quiet);
        result = simulator.run(progress);
    }
    // When runs are missing, the program stops here without tables, CSV, save or chart.
    if (!result.error.empty()) {
        return refuse(result.error, 1);
    }
    if (options.json) {
        std::fputs(SimReport::formatJson(result).c_str(), stdout);
    } else {
        std::fputs(SimReport::formatTables(result).c_str(), stdout);
        // The timing varies from one call to the next, so it goes to stderr and leaves stdout
        // comparable; the JSON object carries its own timing fields.
        std::fputs(SimReport::formatTiming(result).c_str(), stderr);
    }
    // Brings the results out before the slower chart and before later messages on stderr.
    std::fflush(stdout);

    std::string csv = options.csv;
    bool temporaryCsv = false;
    // The chart is drawn from a CSV file, so without --csv a temporary one is made; the process id
    // keeps simulators running side by side from sharing it.
    if (csv.empty() && !options.plot.empty()) {
        csv = (std::filesystem::temp_directory_path() /
               ("sablecrest-sim-" + std::to_string(::getpid()) + ".csv"))
                  .string();
        temporaryCsv = true;
    }
    if (!csv.empty() && !writeText(csv, SimReport::formatCsv(result))) {
        return refuse("cannot write " + csv, 1);
    }
    // From here a failure is noted instead of returned, so the remaining outputs are still tried
    // and the temporary CSV is still removed.
    int status = 0;
    if (!options.writeSave.empty() && !writeSaveFile(options.writeSave, simulator.getLastSave())) {
        status = refuse("cannot write " + options.writeSave, 1);
    }
    if (!options.plot.empty() && !SimReport::drawPlot(csv, options.plot, result, error)) {
        status = refuse("cannot draw " + options.plot + ": " + error, 1);
    }
    if (temporaryCsv) {
        std::error_code ignored;
        std::filesystem::remove(csv, ignored);
    }
    return status;
}
