#pragma once
// Plays the simulator's runs in several processes at once. The game keeps its state in
// process-wide singletons (director, save document, engine), so one process plays one run at a
// time; runs are independent (each starts from the same save with its own seed), so children
// forked after the set-up each play every jobs-th run and send their records back through a
// pipe. The records come back in run order, as one job would have made them.
#include <functional>
#include <string>
#include <vector>

#include "tools/sim/SimResult.h"

class SimJobs
{
  public:
    struct Outcome
    {
        std::vector<SimRunRecord> records; // in run order; fewer than asked when a job failed
        std::string error;                 // empty when every run came back
    };

    // Plays runs 0 ... runs-1 with play(index) in `jobs` child processes; onDone(count) after
    // each record that arrives.
    static Outcome play(int runs, int jobs, const std::function<SimRunRecord(int)>& play,
                        const std::function<void(int)>& onDone);

    // A record as one line of text and back (doubles in hexadecimal, so nothing is rounded).
    static std::string encode(int index, const SimRunRecord& record);
    static bool decode(const std::string& line, int& index, SimRunRecord& record);
};
