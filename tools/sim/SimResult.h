#pragma once
// What the simulator found: per floor over all runs, and per run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SimFloor
{
    int floor = 0;           // 0-based
    int wins = 0;
    int losses = 0;
    double simSeconds = 0;   // simulated time spent on the floor (battles, result, loading)
    int64_t experience = 0;  // experience credited to the party's heroes, summed over them
    int64_t gold = 0;        // gold gained (defeats, auto-sold drops, the clear reward)
    std::array<int, 4> drops{}; // items dropped by rarity: common, rare, epic, legend
    int levels = 0;          // levels gained by the party's heroes, summed over them
};

struct SimRun
{
    bool cleared = false;
    int continues = 0;        // auto-continues used
    int floorsWon = 0;
    int floorsLost = 0;
    double simSeconds = 0;
    int points = 0;           // ranking points of the run (what a ranking dungeon submits)
    // Why a run stopped without a clear ("out of continues", "time limit").
    std::string stopped;
};

// What one run found, before it is added to the result: its floors' tallies (simSeconds left
// 0; the run's frames on each floor instead, added up frame by frame when runs are merged so
// that the sums are the same however the runs were shared out).
struct SimRunRecord
{
    SimRun run;
    std::vector<SimFloor> floors;
    std::vector<int64_t> floorFrames;
};

struct SimResult
{
    std::string dungeon;      // id
    std::string name;         // display name
    int floorCount = 0;
    int runs = 0;
    int cleared = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
    std::vector<SimFloor> floors;
    std::vector<SimRun> runList;

    int jobs = 1;             // processes that played the runs
    std::string error;        // why runs are missing (a job that stopped), else empty

    double getSpeedRatio() const { return wallSeconds > 0 ? simSeconds / wallSeconds : 0; }
};
