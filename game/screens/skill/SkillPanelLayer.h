#pragma once
// One skill on the skill screen: its name and level, its description, a place button (named
// "bt1", disabled while the skill is not learned) and the learn / level-up button under it
// with the point cost ("SP -" at the maximum level), on a framed window as wide as the content
// area and as tall as the description plus 50 (at least 280).
#include "engine/core/Layer.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/DataModel.h"

#include <functional>
#include <memory>

class SkillPanelLayer : public Layer
{
  public:
    static constexpr float kMinHeight = 280.0f;
    static constexpr float kTitleFont = 26.0f;
    static constexpr float kTextFont = 24.0f;
    static constexpr int kWindowStyle = 16;
    static constexpr const char* kPlaceName = "bt1";
    static constexpr const char* kLevelUpName = "levelup";

    static std::shared_ptr<SkillPanelLayer> create(const DataModelPtr& hero,
                                                   const DataModelPtr& skill);

    // Whether the hero has learned the record's skill (a raised record counts as learned).
    static bool isLearned(const DataModelPtr& hero, const DataModelPtr& skill);

    void setButtonEnable(bool enabled);
    void setOnPlace(std::function<void()> fn) { onPlace_ = std::move(fn); }
    void setOnLevelUp(std::function<void()> fn) { onLevelUp_ = std::move(fn); }
    const MenuItemSpritePtr& getPlaceButton() const { return place_; }

  private:
    void build(const DataModelPtr& hero, const DataModelPtr& skill);

    MenuItemSpritePtr place_;
    std::function<void()> onPlace_;
    std::function<void()> onLevelUp_;
};
