#pragma once
// Plays dungeon runs without a window: the real BattleEngine and the director's run rules
// (DungeonRun, prepareBattle, openFloor, settleFloor, prepareRestart, which open no screen),
// with no scene graph, stepped at a fixed 1/60 s. The screens between battles (loading,
// auto-continue, the fades) are waited out as the frames they take in the game
// (SimScreenTimes.h), so every run lasts the time it lasts on screen and draws the same random
// numbers. Nothing of the battle is re-implemented here; the simulator starts runs as the floor
// screen does, answers the reward notices, and watches the save document between floors.
//
// Each run starts from the same party: the save given with --save, or a new game as the boot
// makes it; before it starts, each own hero wears the strongest items of the inventory it may
// wear, as a player presses the equipment screen's button before a dungeon. In battle it taps
// every super skill whose button has lit up, as a player watching the fight does. Run i is
// played with the generator seeded with seed + i, so a seed gives the same result every time.
// The save is held in memory: the game's saves after each floor go nowhere, --save is only
// read, and no data folder ($SABLECREST_DATA_DIR, the player's) is read or written.
// A lost floor is continued from the auto-continue screen, except in a ranking dungeon, where
// it ends the run as it does in the game; each run reports the ranking points it earned.
#include <string>
#include <vector>

#include "game/data/DataModel.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimResult.h"

class BattleEngine;
class ProgressLine;
class SimBattleHost;
class SimDialogs;

class DungeonSimulator
{
  public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // A run that has not ended after this much simulated time stops (a safety net).
    static constexpr double kRunLimitSeconds = 24 * 3600.0;

    DungeonSimulator();
    ~DungeonSimulator();

    // Sets up the engine and the game and checks the options against the content. False with
    // a one-line reason (unknown dungeon, unreadable save, a rift level for a dungeon without
    // rifts, missing master data).
    bool init(const SimOptions& options, std::string& error);
    // Only the headless engine and the game with its master data, for work without a dungeon
    // (making a party's save). False with a one-line reason.
    bool initGame(std::string& error);
    // Plays every run: in options.jobs processes at once when there are several runs (each
    // run is independent; the result is the same as from one job).
    SimResult run(ProgressLine& progress);
    // The save document (JSON) the game last saved, held in memory: after run(), the party as
    // the last run left it. Empty before the first save.
    const std::string& getLastSave() const { return lastSave_; }

  private:
    struct Snapshot
    {
        int64_t gold = 0;
        int64_t experience = 0;
        int levels = 0;
        std::vector<int> itemUids;
    };

    SimRunRecord playRun(int index, ProgressLine& progress);
    // Adds one run to the result; runs are added in their order.
    static void addRun(SimResult& result, const SimRunRecord& record);
    void startRun(int index);
    Snapshot takeSnapshot() const;
    void addPayout(SimFloor& floor, const Snapshot& before, const Snapshot& after) const;
    void addDrops(SimFloor& floor, const Snapshot& before) const;
    bool restoreStartingParty(std::string& error);
    static int64_t totalExperience(const DataModelPtr& hero);
    void pressReadySkills(BattleEngine& battle);

    SimOptions options_;
    DataModelPtr dungeon_;
    int floorCount_ = 0;
    bool ranking_ = false; // a ranking dungeon: a lost floor ends the run
    std::string startingSave_; // the save document (JSON) every run starts from
    std::string lastSave_;     // what the game saved last
    std::unique_ptr<SimDialogs> dialogs_;
    std::unique_ptr<SimBattleHost> host_;
};
