#include "game/screens/shop/ShopDialogs.h"

#include "game/app/DialogPresenter.h"
#include "game/app/GameDirector.h"
#include "game/rules/items/ItemDataStore.h"

std::string ShopDialogs::getItemName(const DataModelPtr& item)
{
    std::string name = item ? item->getString("name") : "";
    DataModelPtr master = GameDirector::getInstance().getMasterData();
    if (!name.empty() && master && master->getData("Language.data." + name)) {
        return GameDirector::getInstance().getLanguage(name);
    }
    return name;
}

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
    GameDirector& director = GameDirector::getInstance();
    DialogPresenter* dialogs = director.getDialogPresenter();
    if (!dialogs || !item) {
        return;
    }
    std::string stars;
    for (int i = 0; i <= item->getInt("rarity") && i < 4; ++i) {
        stars += "★";
    }
    std::string text = stars + " " + getItemName(item) + "\n" + director.getLanguage("LB_REQLV") +
                       " " + std::to_string(ItemDataStore::getRequiredLevel(item)) + "\n";
    for (const std::string& line :
         {ItemDataStore::getMainEffectString(item), ItemDataStore::getSubEffectString(item),
          ItemDataStore::getExtra1EffectString(item), ItemDataStore::getExtra2EffectString(item),
          ItemDataStore::getExtra3EffectString(item)}) {
        if (!line.empty()) {
            text += line + "\n";
        }
    }
    if (!autoSoldText.empty()) {
        text += "\n" + autoSoldText;
    }
    dialogs->showOkDialog(nullptr, text, nullptr);
}
