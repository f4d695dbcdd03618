// sablecrest-sim: plays dungeons without a window and prints what each floor pays, for
// balancing the content. See docs/content.md for the tables of the shipped dungeons.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "tools/common/ProgressLine.h"
#include "tools/sim/DungeonSimulator.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReport.h"

namespace {

constexpr const char* kProgram = "sablecrest-sim";

// Hands the status back so that callers can report and return in one statement: 2 when the
// simulator cannot be set up, 1 when an output file cannot be made.
int refuse(const std::string& message, int status)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return status;
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    SimOptions options;
    // An empty optional means carry on. A status of 0, as after --help, still ends the program,
    // because the test is for a value being present, not for it being nonzero.
    if (auto status = SimOptions::parse(argc, argv, options)) {
        return *status;
    }
    DungeonSimulator simulator;
    std::string error;
    if (!simulator.init(options, error)) {
        return refuse(error, 2);
    }
    SimResult result;
    {
        // The block ends the progress line's life before the report is printed.
        ProgressLine progress(kProgram, options.quiet);
        result = simulator.run(progress);
    }
    if (options.json) {
        std::fputs(SimReport::formatJson(result).c_str(), stdout);
    } else {
        std::fputs(SimReport::formatTables(result).c_str(), stdout);
        // Timing differs from run to run, so it goes to stderr and the tables on stdout stay
        // comparable.
        std::fputs(SimReport::formatTiming(result).c_str(), stderr);
    }
    std::fflush(stdout);

    std::string csv = options.csv;
    bool temporaryCsv = false;
    // Gnuplot needs a file to read, so a chart without --csv gets a temporary one named after the
    // process.
    if (csv.empty() && !options.plot.empty()) {
        csv = (std::filesystem::temp_directory_path() /
               ("sablecrest-sim-" + std::to_string(::getpid()) + ".csv"))
                  .string();
        temporaryCsv = true;
    }
    if (!csv.empty() && !writeText(csv, SimReport::formatCsv(result))) {
        return refuse("cannot write " + csv, 1);
    }
    int status = 0;
    if (!options.plot.empty() && !SimReport::drawPlot(csv, options.plot, result, error)) {
        status = refuse("cannot draw " + options.plot + ": " + error, 1);
    }
    // drawPlot() has waited for gnuplot to exit, so the file is no longer being read. It is
    // removed after a failed drawing too, while a CSV the user asked for is kept.
    if (temporaryCsv) {
        std::error_code ignored;
        std::filesystem::remove(csv, ignored);
    }
    return status;
}
