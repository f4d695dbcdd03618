/*
 * Passes notices and yes/no questions to the session's dialog presenter, resolving text keys
 * through UiServices on the way. The presenter is looked up for each dialog, and without one a
 * question is dropped: onYes does not run.
 */
#include "game/screens/common/ScreenDialogs.h"

#include "game/screens/common/ScreenServices.h"
#include "game/ui/DialogPresenter.h"
#include "game/ui/UiServices.h"

void ScreenDialogs::showNotice(const std::string& key)
{
    showText(UiServices::texts().getLanguage(key));
}

void ScreenDialogs::showText(const std::string& text)
{
    if (DialogPresenter* dialogs = ScreenServices::session().dialogs()) {
        dialogs->showOkDialog(nullptr, text, nullptr);
    }
}

void ScreenDialogs::askYesNo(const std::string& message, const std::string& yesKey,
                             const std::string& noKey, std::function<void()> onYes)
{
    if (DialogPresenter* dialogs = ScreenServices::session().dialogs()) {
        dialogs->showYesNoDialog(nullptr, message, UiServices::texts().getLanguage(yesKey),
                                 UiServices::texts().getLanguage(noKey),
                                 [onYes = std::move(onYes)](int answer) {
                                     // Answer 1 is the yes button; other answers do nothing, and
                                     // an empty onYes is allowed.
                                     if (answer == 1 && onYes) {
                                         onYes();
                                     }
                                 });
    }
}
