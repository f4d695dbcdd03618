#pragma once
// One dungeon run, from the floor it starts on to its clear, a loss that is not continued or the
// exit: what the run is (the dungeon, the first floor of a run or a later one, the floor to
// start on, the rift level) and the ranking points its defeats have earned so far.
//
// start() is the one way a run begins: the floor screen, the balance simulator and the tests
// all call it, as the player's tap on a start point does. The director keeps one DungeonRun
// and moves it on floor by floor (GameDirectorBattle.cpp).
#include <string>

class DungeonRun
{
  public:
    // Starts a run of the dungeon on `floor` (0 the entrance, or the floor after a chapter boss
    // already beaten) at rift level `rift` (0: none): stores the choice in the save document
    // ("dg_id", "dg_floor", "rift_level"; a rift level is also remembered in
    // "rift_level_old"), fills a party of fewer than four heroes with NPC supporters and opens
    // the run's first floor. False, and nothing starts, for an unknown dungeon or a party
    // without a hero.
    bool start(const std::string& dungeonId, int floor, int rift);
    // start() without opening anything: the choice stored and the party filled, for a run
    // played without screens (the balance simulator). Same refusals as start().
    bool prepare(const std::string& dungeonId, int floor, int rift);

    // The battle being opened is the first of a run (or of a restart after a loss): it heals
    // everybody and brings the run's extra minions.
    bool isFirstBattle() const { return firstBattle_; }
    void setFirstBattle(bool first) { firstBattle_ = first; }
    // The floor the next battle opens on; -1 keeps "dg_floor" as it is.
    int getFloor() const { return floor_; }
    void setFloor(int floor) { floor_ = floor; }
    int getRiftLevel() const { return riftLevel_; }

    // Ranking points of the run's defeats, sent when a ranking run ends.
    int getRankPoints() const { return rankPoints_; }
    void addRankPoints(int points) { rankPoints_ += points; }
    void clearRankPoints() { rankPoints_ = 0; }

    // As at process start (tests).
    void reset() { *this = DungeonRun(); }

  private:
    bool firstBattle_ = false;
    int floor_ = 0;
    int riftLevel_ = 0;
    int rankPoints_ = 0;
};
