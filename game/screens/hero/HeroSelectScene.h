#pragma once
// The hero list (mode 0: every hero, an add button, the party tip while the party tutorial
// runs) and the class choice (mode 2: one button per class). Tapping a hero opens its detail;
// tapping a class starts the create screen for it. Back: the top screen from the list, the
// list from the class choice.
#include "game/data/DataModel.h"
#include "game/screens/common/MenuScreen.h"

class HeroSelectScene : public MenuScreen
{
  public:
    static constexpr int kModeList = 0;
    static constexpr int kModeClass = 2;
    static constexpr int kHeaderType = 4;
    static constexpr int kMaxHeroes = 9;
    static constexpr const char* kAddName = "add_hero";
    static constexpr const char* kListName = "hero_list";

    static ScenePtr createScene(int mode);
    static std::shared_ptr<HeroSelectScene> create(int mode);

    int getMode() const { return mode_; }
    void onBack() override;
    void onAdd();
    void onSelect(const DataModelPtr& record);

  private:
    void build();

    int mode_ = kModeList;
};
