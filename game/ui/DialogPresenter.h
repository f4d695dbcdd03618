#pragma once
// How the game asks for the dialogs it opens outside a screen's own widgets (the data-error
// notice on the loading screen, the review prompt, the ranking notices, the rewards) and for a
// browser page. The app connects the UI's dialogs; tests connect a recorder and answer on the
// player's behalf. A dialog opens over parent, or over the running scene when parent is null.
#include "game/data/DataModel.h"

#include <functional>
#include <string>

class Node;

class DialogPresenter
{
  public:
    virtual ~DialogPresenter() = default;
    // An OK dialog that blocks touches below it; onOk runs once when it is closed.
    virtual void showOkDialog(Node* parent, const std::string& message,
                              std::function<void()> onOk) = 0;
    // The tall OK dialog for a long message (a ranking run's rewards and points). Presenters
    // without one show an ordinary OK dialog.
    virtual void showOkDialogLarge(Node* parent, const std::string& message,
                                   std::function<void()> onOk)
    {
        showOkDialog(parent, message, std::move(onOk));
    }
    // A two-button dialog; onAnswer gets 1 for yes and 0 for no, once.
    virtual void showYesNoDialog(Node* parent, const std::string& message, const std::string& yes,
                                 const std::string& no, std::function<void(int)> onAnswer) = 0;
    // The item dialog (a drawn item) with a note over it ("" for none); onClose runs once.
    // Presenters without an item view show the note (or the item's name) as an OK dialog.
    virtual void showItemDialog(Node* parent, const DataModelPtr& item, const std::string& note,
                                std::function<void()> onClose)
    {
        std::string name = item ? item->getString("name") : "";
        showOkDialog(parent, note.empty() ? name : note, std::move(onClose));
    }
    virtual void openUrl(const std::string& url) = 0;
};
