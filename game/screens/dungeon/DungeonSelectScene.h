#pragma once
// The top screen, the game's home: the dungeons of the current map (locked ones as "?????"),
// the menu row (shop, ranking, settings), the map row and the party's four slots. It only reads
// and sets save-document keys and calls the director; the stage rules decide what is open.
// A dungeon that a clear opened is announced on the next visit, once.
//
// Buttons are named so that screens and tests can find them: "dungeon_<i>" (i-th dungeon of the
// map), "menu_shop", "menu_ranking", "menu_setting", "map_<id>", "party_<slot>".
#include "game/data/DataModel.h"
#include "game/screens/common/MenuScreen.h"

#include <string>
#include <vector>

class DungeonSelectScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 9;
    static constexpr const char* kBackgroundFile = "res/map/24rouka.jpg";
    static constexpr const char* kLockedTitle = "?????";
    // Dungeon button frames by difficulty level (120-pixel window set).
    static constexpr const char* kFrameLevel0 = "tess-WindowBaseSet4a_15.png";
    static constexpr const char* kFrameLevel1 = "tess-WindowBaseSet4b_05.png";
    static constexpr const char* kFrameLevel2 = "tess-WindowBaseSet4b_03.png";
    static constexpr const char* kMenuFrame = "tess-WindowBaseSet2a_16.png";
    // Button names (prefixes take the dungeon's index, the map's id or the party slot).
    static constexpr const char* kDungeonButtonPrefix = "dungeon_";
    static constexpr const char* kMapButtonPrefix = "map_";
    static constexpr const char* kPartyButtonPrefix = "party_";
    static constexpr const char* kShopButtonName = "menu_shop";
    static constexpr const char* kRankingButtonName = "menu_ranking";
    static constexpr const char* kSettingButtonName = "menu_setting";

    static ScenePtr createScene();
    static std::shared_ptr<DungeonSelectScene> create();

    // The colour scheme of a map's buttons: 94 for map 1, 83 for map 2, 89 for any other.
    static int getMapScheme(int mapId);
    static std::string getDungeonFrame(int level);

    // What the buttons do (a tap calls these after the button sound).
    void onDungeon(const DataModelPtr& dungeon, bool unlocked);
    void onMenu(const std::string& which);
    void onMap(int mapId);
    void onParty(int slot);

    // Builds (or rebuilds) the whole screen from the save document.
    void rebuild();
    // Once the screen is in: announces the dungeon the last clear opened ("dg_unlock_notif"),
    // once, in an OK dialog that names it.
    void onEnterTransitionDidFinish() override;
    // The text announcing the dungeon at that index of the whole dungeon list; "" for none.
    static std::string getUnlockNotice(int index);

  private:
    struct DungeonEntry
    {
        DataModelPtr dungeon;
        bool unlocked;
    };
    std::vector<DungeonEntry> currentDungeons() const;
    void addBackground();
    float addDungeonButtons(float top, float bottom);
    float addMenuRow(float bottom);
    float addMapRow(float bottom);
    float addPartyRow(float bottom);
};
