#pragma once
// The simulator's output: the tables for people, one JSON object for programs, a CSV of the
// floors for charts, and the chart itself (drawn by gnuplot from that CSV).
//
// Everything but the wall-clock figures ("wall_seconds", "speed_ratio", and the timing line
// the tables print on stderr) depends only on the options and the seed.
#include <string>

#include "tools/sim/SimResult.h"

class SimReport
{
  public:
    static std::string formatTables(const SimResult& result);
    // "timing: 1234.5 s simulated in 2.3 s (537x)".
    static std::string formatTiming(const SimResult& result);
    static std::string formatJson(const SimResult& result);
    static std::string formatCsv(const SimResult& result);
    // Runs gnuplot on the CSV file; false with the reason when it cannot.
    static bool drawPlot(const std::string& csvPath, const std::string& pngPath,
                         const SimResult& result, std::string& error);
};
