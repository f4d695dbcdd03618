#include "game/screens/shop/ShopDialogs.h"

#include "game/app/DialogPresenter.h"
#include "game/app/GameDirector.h"

void ShopDialogs::showItem(const DataModelPtr& item, const std::string& autoSoldText,
                           std::function<void()> onClose)
{
    if (DialogPresenter* dialogs = GameDirector::getInstance().getDialogPresenter()) {
        dialogs->showItemDialog(nullptr, item, autoSoldText, std::move(onClose));
    } else if (onClose) {
        onClose();
    }
}
