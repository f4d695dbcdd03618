#pragma once
// The dialogs of the shop screens: OK notices and yes/no questions by message key through the
// director's dialog presenter, and the item dialog that shows a drawn item.
#include "game/data/DataModel.h"

#include <functional>
#include <string>

class ShopDialogs
{
  public:
    // An OK dialog with the text of the key.
    static void showNotice(const std::string& key);
    // A yes/no dialog with the message and the texts of the two button keys; onYes runs on the
    // first button only.
    static void askYesNo(const std::string& message, const std::string& yesKey,
                         const std::string& noKey, std::function<void()> onYes);
    // The item dialog with the auto-sale line over it when the item was sold at once.
    static void showItem(const DataModelPtr& item, const std::string& autoSoldText);
};
