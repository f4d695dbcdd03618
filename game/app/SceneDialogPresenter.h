#pragma once
// The director's dialogs on screen: a DialogLayer on the given parent node, or on the running
// scene when there is none; web pages through the device.
#include "game/ui/DialogPresenter.h"

class SceneDialogPresenter : public DialogPresenter
{
  public:
    // parent: a Node* or null.
    void showOkDialog(Node* parent, const std::string& message,
                      std::function<void()> onOk) override;
    void showOkDialogLarge(Node* parent, const std::string& message,
                           std::function<void()> onOk) override;
    void showYesNoDialog(Node* parent, const std::string& message, const std::string& yes,
                         const std::string& no, std::function<void(int)> onAnswer) override;
    // The item dialog with the note in a yellow text window over it.
    void showItemDialog(Node* parent, const DataModelPtr& item, const std::string& note,
                        std::function<void()> onClose) override;
    void openUrl(const std::string& url) override;
};
