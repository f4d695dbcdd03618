#pragma once
// The current hero's detail: the info panel (its detail button lists every stat), the seven
// equipment buttons, the strongest-equipment button, the four skill slots, the paid skill
// reset, party in or out, rename and delete (only outside the party). A quick horizontal swipe
// pages to the next (leftwards) or previous (rightwards) hero. Back goes to the hero list when
// "detail_back" is 1, else to the top screen.
#include "game/data/DataModel.h"
#include "game/screens/common/MenuScreen.h"

#include <string>

class HeroDetailScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 3;
    static constexpr int kSlotsPerRow = 4;
    static constexpr float kSwipeSeconds = 0.5f;
    static constexpr float kSwipeMinX = 160.0f;
    static constexpr float kSwipeMaxY = 120.0f;
    static constexpr const char* kStrongName = "strong";
    // The skill slots are named this prefix and the slot's index.
    static constexpr const char* kSkillButtonPrefix = "skill_";
    static constexpr const char* kResetName = "reset";
    static constexpr const char* kPartyName = "party";
    static constexpr const char* kEditName = "edit";
    static constexpr const char* kDeleteName = "delete";

    static ScenePtr createScene();
    static std::shared_ptr<HeroDetailScene> create();
    // Replaces the running scene with a fresh detail screen (after a change on it).
    static void reload();

    void onBack() override;
    void onEquipSlot(const DataModelPtr& slotItem);
    void onStrongest();
    void onSlotSelect(const std::string& slot);
    void onReset();
    void onParty();
    void onEdit();
    void onDelete();
    void onHeroChange(int step);
    // What a touch from start to end in that time does: +1 or -1 pages, 0 nothing.
    static int swipeStep(const Vec2& start, const Vec2& end, double seconds);

  private:
    void build();
    void addEquipment(const Rect& content, float top);
    void addSkills(const Rect& content, float top);
    void addActions(const Rect& content, float y);
    void addSwipe();
    void showDetailText();

    DataModelPtr hero_;
};
