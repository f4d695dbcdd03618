#pragma once
// The create screen ("create_mode" 0: a new hero of the class in "create_hero", for the price
// of the shop entry "add_hero") and the edit screen ("create_mode" 1: the current hero's name
// and look). The name input is prefilled with a generated name that follows the look until the
// player confirms a name of their own; the look button cycles through the class's looks.
// Under the name the room left shows as the player types; input that the width rule would
// refuse is not taken (the room line blinks instead).
#include "engine/ui/EditBox.h"
#include "game/data/DataModel.h"
#include "game/screens/common/MenuScreen.h"

#include <string>
#include <vector>

class HeroCreateScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 8;
    static constexpr size_t kMaxNameCharacters = 12;
    // A name must fit this width in the bitmap font at size 20: the name line of a hero
    // button (190 wide with its frame). Twelve letters fit; twelve wide characters do not.
    // (A limit of 60 would refuse most of the names the game itself generates.)
    static constexpr float kNameFontSize = 20.0f;
    static constexpr float kMaxNameWidth = 170.0f;
    static constexpr const char* kNameInputName = "name_input";
    static constexpr const char* kNameRoomName = "name_room";
    static constexpr const char* kLookButtonName = "look";
    static constexpr const char* kCreateButtonName = "create";
    static constexpr const char* kPreviewName = "preview";

    static ScenePtr createScene();
    static std::shared_ptr<HeroCreateScene> create();

    // Whether the name fits the width rule above.
    static bool nameLengthCheck(const std::string& name);
    // How much of the name's room is still free, in percent (0 ... 100): the smaller of what
    // the width rule and the character limit leave. The screen shows it as the player types;
    // typing stops at 0.
    static int nameRoomLeft(const std::string& name);
    // The name with control characters removed and surrounding spaces trimmed.
    static std::string cleanName(const std::string& name);

    bool isEditMode() const { return editMode_; }
    const std::string& getLook() const;
    std::string getName() const;
    void setName(const std::string& name, bool confirmed);

    void onBack() override;
    void onLookChange();
    void onCreate();

  private:
    void build();
    void showPreview();
    void addNameRoom(const Vec2& at);
    void showNameRoom(bool refused);
    void createHero(const std::string& name);
    void saveEdit(const std::string& name);

    bool editMode_ = false;
    std::string heroClass_;
    std::vector<std::string> looks_;
    size_t look_ = 0;
    bool nameConfirmed_ = false;
    std::shared_ptr<EditBox> input_;
    LabelPtr room_;
    NodePtr previewHolder_;
};
