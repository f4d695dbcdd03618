#pragma once
// The shop's own dialog: the item dialog that shows a drawn item (notices and questions are
// ScreenDialogs').
#include "game/data/DataModel.h"

#include <functional>
#include <string>

class ShopDialogs
{
  public:
    // The item dialog with the auto-sale line over it when the item was sold at once; onClose
    // runs once when it is closed.
    static void showItem(const DataModelPtr& item, const std::string& autoSoldText,
                         std::function<void()> onClose);
};
