/*
 * Looks up texts for simple dialogs and passes them to the director's dialog presenter; without a
 * presenter nothing is shown and no handler runs.
 */
#include "game/screens/common/ScreenDialogs.h"

#include "game/app/DialogPresenter.h"
#include "game/app/GameDirector.h"

void ScreenDialogs::showNotice(const std::string& key)
{
    showText(GameDirector::getInstance().getLanguage(key));
}

void ScreenDialogs::showText(const std::string& text)
{
    if (DialogPresenter* dialogs = GameDirector::getInstance().getDialogPresenter()) {
        dialogs->showOkDialog(nullptr, text, nullptr);
    }
}

void ScreenDialogs::askYesNo(const std::string& message, const std::string& yesKey,
                             const std::string& noKey, std::function<void()> onYes)
{
    GameDirector& director = GameDirector::getInstance();
    if (DialogPresenter* dialogs = director.getDialogPresenter()) {
        // The handler is moved into the dialog's callback, so it outlives this call.
        dialogs->showYesNoDialog(nullptr, message, director.getLanguage(yesKey),
                                 director.getLanguage(noKey),
                                 [onYes = std::move(onYes)](int answer) {
                                     // Answer 1 is yes. Any other answer does nothing, and an
                                     // empty handler is skipped because calling it would throw.
                                     if (answer == 1 && onYes) {
                                         onYes();
                                     }
                                 });
    }
}
