/*
 * Turns a finished SimResult into text and has gnuplot draw a chart. The formatters only read the
 * result and return strings; printing and saving them is the caller's part. drawPlot works from a
 * CSV file already on disk and picks its columns by number, so the column order of formatCsv and
 * the plot command must change together. Floors are counted from 0 in the result and from 1 in the
 * output.
 */
#include "tools/sim/SimReport.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// Indexed like SimFloor::drops, so the order must match it; the names are also the keys of the
// JSON "drops" object.
const char* const kRarities[4] = {"common", "rare", "epic", "legend"};

// The values go through C varargs, so each must match its pattern exactly: strings are passed as
// c_str(), and 64-bit counts are cast to long long for %lld. The buffer bounds a result to 255
// characters.
std::string format(const char* pattern, auto... values)
{
    char line[256];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

// A percentage: 3 wins and 1 loss give 75.0. A floor that no run fought gives 0 instead of a
// division by zero, and the leading 100.0 keeps the division from being done in integers.
double winRate(const SimFloor& floor)
{
    int played = floor.wins + floor.losses;
    return played > 0 ? 100.0 * floor.wins / played : 0.0;
}

// A text safe inside a single-quoted gnuplot string.
std::string gnuplotQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Inside single quotes gnuplot reads a doubled quote as one, so it's becomes 'it''s'.
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return quoted + "'";
}

// A text safe inside single quotes of the shell.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // The shell has no escape inside single quotes, so the string is closed, an escaped quote
        // added and the string opened again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

std::string SimReport::formatTables(const SimResult& r)
{
    std::ostringstream out;
    out << format("dungeon %s (%s): %d floors, %d runs, %d cleared\n", r.dungeon.c_str(),
                  r.name.c_str(), r.floorCount, r.runs, r.cleared);
    out << "floor  wins losses  win%    sim s       exp      gold common rare epic legend "
           "levels\n";
    for (const SimFloor& f : r.floors) {
        out << format("%5d %5d %6d %5.1f %8.1f %9lld %9lld %6d %4d %4d %6d %6d\n", f.floor + 1,
                      f.wins, f.losses, winRate(f), f.simSeconds,
                      static_cast<long long>(f.experience), static_cast<long long>(f.gold),
                      f.drops[0], f.drops[1], f.drops[2], f.drops[3], f.levels);
    }
    out << "\nrun  result     continues  won lost    sim s   points\n";
    for (size_t i = 0; i < r.runList.size(); ++i) {
        const SimRun& run = r.runList[i];
        std::string result = run.cleared ? "cleared" : "failed";
        out << format("%3zu  %-9s %10d %4d %4d %8.1f %8d", i + 1, result.c_str(), run.continues,
                      run.floorsWon, run.floorsLost, run.simSeconds, run.points);
        // The reason is added only to a failed run that recorded one.
        if (!run.cleared && !run.stopped.empty()) {
            out << "  (" << run.stopped << ")";
        }
        out << "\n";
    }
    out << format("\nsimulated: %.1f s\n", r.simSeconds);
    return out.str();
}

std::string SimReport::formatTiming(const SimResult& r)
{
    return format("timing: %.1f s simulated in %.2f s (%.0fx), %d job%s\n", r.simSeconds,
                  r.wallSeconds, r.getSpeedRatio(), r.jobs, r.jobs == 1 ? "" : "s");
}

std::string SimReport::formatJson(const SimResult& r)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("dungeon");
    w.String(r.dungeon.c_str());
    w.Key("name");
    w.String(r.name.c_str());
    w.Key("floor_count");
    w.Int(r.floorCount);
    w.Key("runs");
    w.Int(r.runs);
    w.Key("cleared");
    w.Int(r.cleared);
    w.Key("sim_seconds");
    w.Double(r.simSeconds);
    w.Key("wall_seconds");
    w.Double(r.wallSeconds);
    w.Key("speed_ratio");
    // The ratio is 0 when no wall time was measured; an infinite value would be refused by the
    // writer and leave the key without a value.
    w.Double(r.getSpeedRatio());
    w.Key("floors");
    w.StartArray();
    for (const SimFloor& f : r.floors) {
        w.StartObject();
        w.Key("floor");
        w.Int(f.floor + 1);
        w.Key("wins");
        w.Int(f.wins);
        w.Key("losses");
        w.Int(f.losses);
        w.Key("sim_seconds");
        w.Double(f.simSeconds);
        w.Key("experience");
        w.Int64(f.experience);
        w.Key("gold");
        w.Int64(f.gold);
        w.Key("drops");
        w.StartObject();
        for (int i = 0; i < 4; ++i) {
            w.Key(kRarities[i]);
            w.Int(f.drops[static_cast<size_t>(i)]);
        }
        w.EndObject();
        w.Key("levels");
        w.Int(f.levels);
        w.EndObject();
    }
    w.EndArray();
    // The key "runs" above already holds the count, so the list of single runs has its own name.
    w.Key("run_results");
    w.StartArray();
    for (const SimRun& run : r.runList) {
        w.StartObject();
        w.Key("cleared");
        w.Bool(run.cleared);
        w.Key("continues");
        w.Int(run.continues);
        w.Key("floors_won");
        w.Int(run.floorsWon);
        w.Key("floors_lost");
        w.Int(run.floorsLost);
        w.Key("sim_seconds");
        w.Double(run.simSeconds);
        w.Key("points");
        w.Int(run.points);
        // The key is left out when there is no reason, so a reader must treat it as optional.
        if (!run.stopped.empty()) {
            w.Key("stopped");
            w.String(run.stopped.c_str());
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// One header line, then one line per floor with numbers only, so no field needs quoting. The first
// floor with 3 wins, 1 loss and 12.5 s starts with 1,3,1,75.0,12.50.
std::string SimReport::formatCsv(const SimResult& r)
{
    std::ostringstream out;
    out << "floor,wins,losses,win_rate,sim_seconds,experience,gold,common,rare,epic,legend,"
           "levels\n";
    for (const SimFloor& f : r.floors) {
        out << format("%d,%d,%d,%.1f,%.2f,%lld,%lld,%d,%d,%d,%d,%d\n", f.floor + 1, f.wins,
                      f.losses, winRate(f), f.simSeconds, static_cast<long long>(f.experience),
                      static_cast<long long>(f.gold), f.drops[0], f.drops[1], f.drops[2],
                      f.drops[3], f.levels);
    }
    return out.str();
}

// csvPath must hold the output of formatCsv before the call. The call waits until gnuplot has
// ended, so the caller may delete the CSV afterwards.
bool SimReport::drawPlot(const std::string& csvPath, const std::string& pngPath,
                         const SimResult& r, std::string& error)
{
    std::string title = "dungeon " + r.dungeon + ": " + std::to_string(r.runs) + " runs, " +
                        std::to_string(r.cleared) + " cleared";
    // The paths and the title are quoted for gnuplot here, and the whole script once more for the
    // shell below; both layers are needed. Columns 4 and 5 are win_rate and sim_seconds, skip 1
    // passes over the header, and the empty file name reuses the CSV for the second curve, drawn
    // against the right-hand axis.
    std::string script =
        "set terminal pngcairo size 900,500; set output " + gnuplotQuoted(pngPath) +
        "; set datafile separator ','; set key outside top center horizontal"
        "; set title " + gnuplotQuoted(title) +
        "; set xlabel 'floor'; set ylabel 'win rate (%)'; set yrange [0:105]"
        "; set y2label 'simulated seconds'; set y2tics; set ytics nomirror"
        "; set style fill solid 0.5; set boxwidth 0.6"
        "; plot " + gnuplotQuoted(csvPath) +
        " using 1:4 skip 1 with boxes title 'win rate', '' using 1:5 skip 1 axes x1y2 with "
        "linespoints lw 2 title 'simulated seconds'";
    // popen passes on standard output only, so standard error is joined to it to catch gnuplot's
    // messages.
    std::string command = "gnuplot -e " + shellQuoted(script) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error = "cannot start gnuplot";
        return false;
    }
    std::string said;
    char chunk[256];
    // Reads to the end before pclose, so gnuplot cannot block on a full pipe while it is being
    // waited for.
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        said.append(chunk, n);
    }
    int status = pclose(pipe);
    if (status != 0) {
        error = said.empty() ? "gnuplot failed (is gnuplot-nox installed?)" : said;
        // Trailing newlines go first, or the search for the last line would find an empty one:
        // "a\nb\n" becomes "a\nb", and then "b".
        while (!error.empty() && error.back() == '\n') {
            error.pop_back();
        }
        if (error.find('\n') != std::string::npos) {
            error = error.substr(error.rfind('\n') + 1);
        }
        return false;
    }
    return true;
}
