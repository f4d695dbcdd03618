#pragma once
// The auto-sell settings: while auto-sell is off one button ("auto_0") turns it on; while it is
// on, "auto_0" turns it off and "auto_1" ... "auto_3" flip the common, rare and epic flags.
// Every tap is stored at once and the screen is rebuilt. The header's back button returns to
// the sell menu, the device back key to the shop top.
#include "game/screens/common/MenuScreen.h"

class ShopAutoSettingScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 8;

    static ScenePtr createScene();
    static std::shared_ptr<ShopAutoSettingScene> create();

    void onBack() override;
    void onBackKey() override;
    // 0 the switch, 1 common, 2 rare, 3 epic.
    void onSwitch(int which);
    // Builds (or rebuilds) the buttons from the save document.
    void rebuild();
};
