#pragma once
// A DialogPresenter for tests: it records every dialog's text and holds its continuation until
// the test presses OK or answers on the player's behalf.
#include "game/ui/DialogPresenter.h"

#include <functional>
#include <string>
#include <vector>

class RecordingDialogs : public DialogPresenter
{
  public:
    void showOkDialog(Node*, const std::string& message, std::function<void()> onOk) override
    {
        okMessages.push_back(message);
        pendingOk = std::move(onOk);
    }
    // Recorded with the others too; largeOkMessages tells which were the tall dialog.
    void showOkDialogLarge(Node* parent, const std::string& message,
                           std::function<void()> onOk) override
    {
        largeOkMessages.push_back(message);
        showOkDialog(parent, message, std::move(onOk));
    }
    void showYesNoDialog(Node*, const std::string& message, const std::string& yes,
                         const std::string& no, std::function<void(int)> onAnswer) override
    {
        yesNoMessages.push_back(message + "|" + yes + "|" + no);
        pendingAnswer = std::move(onAnswer);
    }
    void openUrl(const std::string& url) override { urls.push_back(url); }

    void pressOk()
    {
        auto ok = std::move(pendingOk);
        pendingOk = nullptr;
        if (ok) {
            ok();
        }
    }
    void answer(int value)
    {
        auto callback = std::move(pendingAnswer);
        pendingAnswer = nullptr;
        if (callback) {
            callback(value);
        }
    }

    std::vector<std::string> okMessages;
    std::vector<std::string> largeOkMessages;
    std::vector<std::string> yesNoMessages;
    std::vector<std::string> urls;
    std::function<void()> pendingOk;
    std::function<void(int)> pendingAnswer;
};
