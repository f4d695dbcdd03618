#pragma once
// The skill screen for one slot of the current hero ("select_skill_slot"): one panel per skill
// of the hero's class that fits the slot's kind, shown at the level the hero learned it, in a
// vertical scroll view. Placing a learned skill puts it into the slot and returns to the hero
// detail; learning (after a yes/no question) or raising spends skill points and places the
// new level at once. Back returns to the hero detail.
#include "game/data/DataModel.h"
#include "game/screens/common/MenuScreen.h"

#include <string>

class SkillCustomV2Scene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 6;
    static constexpr const char* kListName = "skill_list";

    static ScenePtr createScene();
    static std::shared_ptr<SkillCustomV2Scene> create();
    // The records the screen shows for the hero and slot, in master data order.
    static std::vector<DataModelPtr> getShownSkills(const DataModelPtr& hero,
                                                    const std::string& slot);

    void onBack() override;
    void onSelectSkill(const std::string& id);
    void onSelectSkillLevelUp(const std::string& id);
    void onSelectSkillLevelUpYes(const std::string& id);
    void setSkill(const DataModelPtr& hero, const DataModelPtr& record, bool toDetail);

  private:
    void build();

    DataModelPtr hero_;
    std::string slot_;
};
