#pragma once
// The skill bar: one button per party hero's super skill, in party order. A button is enabled
// only while its skill is fully charged; pressing it calls the handler with (owner, skill).
// Over each button a circular progress ("cpv") shows the charge still missing, and a badge
// ("buff_bg" holding "buff_label") shows the barrier charges (skill type 12) or the
// transformation time left (type 18) of the current hero.
//
// The charges themselves live on the skill records ("bt_max_cooldown", "bt_prog_cooldown"),
// kept by BattleScene; the bar only shows them.
#include "engine/core/Layer.h"
#include "game/data/DataModel.h"

#include <functional>
#include <memory>
#include <vector>

class Menu;
class MenuItemSprite;

class BattleSkillLayer : public Layer
{
  public:
    using Handler = std::function<void(const DataModelPtr& owner, const DataModelPtr& skill)>;

    static constexpr float kButtonSize = 110.0f;
    static constexpr float kBarHeight = 130.0f;

    static std::shared_ptr<BattleSkillLayer> create(const Size& size,
                                                    const std::vector<DataModelPtr>& skills,
                                                    const std::vector<DataModelPtr>& owners);
    bool init(const Size& size, const std::vector<DataModelPtr>& skills,
              const std::vector<DataModelPtr>& owners);
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    std::shared_ptr<MenuItemSprite> createSkillButton(const DataModelPtr& skill,
                                                      const DataModelPtr& owner, float size,
                                                      int index);
    // Every frame: enabled state, progress and badge of each button.
    void updateView();
    // The button of bar position i (tests press it), or null.
    std::shared_ptr<MenuItemSprite> getButton(size_t i) const;

  private:
    std::vector<DataModelPtr> skills_;
    std::vector<DataModelPtr> owners_;
    std::vector<std::shared_ptr<MenuItemSprite>> buttons_;
    Handler handler_;
};
