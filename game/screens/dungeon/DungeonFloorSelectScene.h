#pragma once
// The floor screen: where a run of the chosen dungeon ("dg_id") starts. An ordinary dungeon
// offers the entrance and the floor after each of the first three chapter bosses ("?????"
// until the boss floor is reached); a rift dungeon offers the rift levels 1 ... 15 in a scroll
// list that opens at the level played last. Starting needs at least one hero in the party; a
// party of fewer than four gets its supporters made first.
//
// Buttons are named "start_<i>" (0 the entrance) and "rift_<level>"; the rift list is "rift_list".
#include "game/data/DataModel.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/screens/common/MenuScreen.h"

#include <vector>

class ScrollView;

class DungeonFloorSelectScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 2;
    static constexpr int kRiftLevels = StageDataStore::kMaxRiftLevel;
    static constexpr int kStartPoints = 4;
    // The start buttons are named this prefix and the start point's index.
    static constexpr const char* kStartButtonPrefix = "start_";

    static ScenePtr createScene();
    static std::shared_ptr<DungeonFloorSelectScene> create();

    // The start floors of an ordinary dungeon: 0 for the entrance, then the first three boss
    // floors.
    static std::vector<int> getStartPoints(const DataModelPtr& dungeon);
    // The label of a start point: the text of "BT_ENTRANCE", "?????" when the boss floor is
    // beyond the progress, else the floor after the boss counted from 1 ("6F").
    static std::string getStartLabel(int index, int bossFloor, int progress);

    void onBack() override;
    // Taps (after the button sound).
    void onStartPoint(int index);
    void onRiftLevel(int level);

    const DataModelPtr& getDungeon() const { return dungeon_; }

  private:
    void build();
    void addStartButtons();
    void addRiftList();
    // Starts the run on the floor at the rift level (DungeonRun::start); false (and a notice)
    // without a hero.
    bool startRun(int floor, int rift);

    DataModelPtr dungeon_;
};
