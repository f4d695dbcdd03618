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
    // The item dialog: the item's name, required level and effects, and the auto-sale line
    // when it was sold at once.
    static void showItem(const DataModelPtr& item, const std::string& autoSoldText);
    // The item's display name: the text of its "name" when that is a message key, else the
    // name itself.
    static std::string getItemName(const DataModelPtr& item);
};
