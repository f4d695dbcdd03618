#include "game/screens/shop/ShopDialogs.h"

#include "game/screens/common/ScreenServices.h"
#include "game/ui/DialogPresenter.h"

void ShopDialogs::showItem(const DataModelPtr& item, const std::string& autoSoldText,
                           std::function<void()> onClose)
{
    if (DialogPresenter* dialogs = ScreenServices::session().dialogs()) {
        dialogs->showItemDialog(nullptr, item, autoSoldText, std::move(onClose));
    } else if (onClose) {
        onClose();
    }
}
