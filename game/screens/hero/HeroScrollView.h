#pragma once
// The scrolling grid of the hero screens: hero buttons (or, in class mode, one button per
// class with its name and help text), three to a row, rows stacked from the top inside a
// vertical scroll view of the given size; a row is a button plus 18 units tall. A button is
// named "hero_<i>" by its place in the list; a tap calls onSelect with its record.
#include "engine/ui/ScrollView.h"
#include "game/data/DataModel.h"

#include <functional>
#include <memory>
#include <vector>

class HeroScrollView
{
  public:
    static constexpr int kColumns = 3;
    // The buttons are named this prefix and their index in the grid.
    static constexpr const char* kButtonPrefix = "hero_";
    static constexpr float kButtonWidth = 190.0f;
    static constexpr float kButtonHeight = 160.0f;
    // Class buttons are taller: their help text wraps under the name.
    static constexpr float kClassButtonHeight = 230.0f;
    static constexpr float kRowGap = 18.0f;

    static std::shared_ptr<ScrollView> create(const std::vector<DataModelPtr>& list,
                                              const Size& size, bool classMode,
                                              std::function<void(const DataModelPtr&)> onSelect);
};
