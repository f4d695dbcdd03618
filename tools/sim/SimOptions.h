#pragma once
// What one run of the balance simulator is asked to do, read from its command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SimOptions
{
    std::string dungeon;     // the dungeon's "id" (required unless makeSave)
    int runs = 1;            // runs from the same starting party
    uint64_t seed = 1;       // run i plays with seed + i
    std::string save;        // a save file; empty: the party of a new game
    int rift = 0;            // rift level 1 ... 15 of a rift dungeon; 0: none
    int maxContinues = 20;   // auto-continues after losses before a run counts as failed
    bool json = false;       // one JSON object on stdout instead of the tables
    std::string csv;         // the per-floor table as CSV into this file
    std::string plot;        // a PNG chart of win rate and time per floor (gnuplot)
    std::string writeSave;   // the save the last run left, for the next dungeon's --save
    bool quiet = false;      // no progress line
    int jobs = 0;            // processes playing runs at once; 0: one per core
    // Programs using the simulator as a library (the battle benchmark): a save document's
    // JSON to start from, e.g. DungeonSimulator::getLastSave of an earlier call; chosen over
    // save. Not on the command line.
    std::string startDocument;
    // Instead of playing: write a save holding a party made for balancing (PartyMaker).
    std::string makeSave;             // the save file to write
    std::vector<std::string> heroes;  // "CLASS:LEVEL" each, the first leads
    int rarity = 1;                   // rarity of every piece of the heroes' gear

    // Reads the command line. Returns the exit status when the program should stop now (0
    // after --help, 2 after a bad command line, already reported on stderr).
    static std::optional<int> parse(int argc, const char* const* argv, SimOptions& options);
};
