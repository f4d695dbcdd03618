#include "game/app/SceneDialogPresenter.h"

#include "engine/platform/Device.h"
#include "game/ui/DialogLayer.h"

void SceneDialogPresenter::showOkDialog(void* parent, const std::string& message,
                                        std::function<void()> onOk)
{
    DialogLayer::createOkDialog(message, std::move(onOk))->show(static_cast<Node*>(parent));
}

void SceneDialogPresenter::showYesNoDialog(void* parent, const std::string& message,
                                           const std::string& yes, const std::string& no,
                                           std::function<void(int)> onAnswer)
{
    DialogLayer::createYesNoDialog(message, yes, no, std::move(onAnswer))
        ->show(static_cast<Node*>(parent));
}

void SceneDialogPresenter::openUrl(const std::string& url)
{
    Device::openUrl(url);
}
