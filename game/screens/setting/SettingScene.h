#pragma once
// The settings screen, on the shared menu-screen frame: the header (type 13, back to the top
// screen; the device back key does the same unless a dialog is open) over the menu background,
// and five wide buttons from top to bottom:
//
//   0 "BGM　<volume>"  music volume + 1 (OFF, small, medium, large, then OFF again)
//   1 "SE　<volume>"   effects volume + 1, the same way
//   3 feedback form    opens the form address of the current language, if there is one
//   2 credits          the works the game uses, from "res/setting/credit.json", in a tall
//                      dialog that scrolls when long
//   5 language         switches Japanese / English and reopens the screen in the new language
//
// The buttons are rebuilt after every volume change, so their titles show the new settings.
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/screens/common/MenuScreen.h"

class SettingScene : public MenuScreen
{
  public:
    static constexpr int kBgm = 0;
    static constexpr int kSe = 1;
    static constexpr int kCredit = 2;
    static constexpr int kForm = 3;
    static constexpr int kLanguage = 5;
    static constexpr int kHeaderType = 13;
    static constexpr float kButtonWidthShare = 0.6f;
    static constexpr float kButtonHeight = 130.0f;
    // The buttons' band ends this far below the top of the whole main content area (under the
    // header).
    static constexpr float kTopMargin = 80.0f;
    static constexpr const char* kCreditFile = "res/setting/credit.json";
    static constexpr const char* kMenuName = "menu";
    // Each button is named this prefix and its kind (kLanguage: "setting_5").
    static constexpr const char* kButtonPrefix = "setting_";

    static ScenePtr createScene();
    static std::shared_ptr<SettingScene> create();

    // (Re)builds the five buttons in the menu named "menu"; button i's item is tagged with its
    // kind.
    void createButtons();
    MenuItemSpritePtr createButton(int kind);
    void onMenu(int kind);
    void onCredit();
    // The header's back button and the back key: the top screen.
    void onBack() override;

    // "OFF" or the text of "LB_SMALL", "LB_MID", "LB_LARGE" for the settings 0 to 3.
    static std::string getVolumeText(int setting);
    // The credits text: "LB_CREDIT_2", a blank line, then "<name> 様", the address and a blank
    // line per entry of the document's "credit" array; "" when the document is empty or is not
    // JSON.
    static std::string getCreditText(const std::string& document);

  private:
    void build();
};
