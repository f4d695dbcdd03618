#include "game/screens/shop/ShopDialogs.h"

#include "game/app/DialogPresenter.h"
#include "game/app/GameDirector.h"

void ShopDialogs::showNotice(const std::string& key)
{
    GameDirector& director = GameDirector::getInstance();
    if (DialogPresenter* dialogs = director.getDialogPresenter()) {
        dialogs->showOkDialog(nullptr, director.getLanguage(key), nullptr);
    }
}

void ShopDialogs::askYesNo(const std::string& message, const std::string& yesKey,
                           const std::string& noKey, std::function<void()> onYes)
{
    GameDirector& director = GameDirector::getInstance();
    if (DialogPresenter* dialogs = director.getDialogPresenter()) {
        dialogs->showYesNoDialog(nullptr, message, director.getLanguage(yesKey),
                                 director.getLanguage(noKey),
                                 [onYes = std::move(onYes)](int answer) {
                                     if (answer == 1 && onYes) {
                                         onYes();
                                     }
                                 });
    }
}

void ShopDialogs::showItem(const DataModelPtr& item, const std::string& autoSoldText)
{
    if (DialogPresenter* dialogs = GameDirector::getInstance().getDialogPresenter()) {
        dialogs->showItemDialog(nullptr, item, autoSoldText, nullptr);
    }
}
