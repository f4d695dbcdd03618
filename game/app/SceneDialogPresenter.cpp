#include "game/app/SceneDialogPresenter.h"

#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "game/app/SimpleDialogLayer.h"

namespace {

void present(void* parent, const NodePtr& dialog)
{
    Node* host = static_cast<Node*>(parent);
    ScenePtr running = Director::getInstance().getRunningScene();
    if (!host) {
        host = running.get();
    }
    if (host) {
        host->addChild(dialog, SceneDialogPresenter::kDialogZOrder);
    }
}

} // namespace

void SceneDialogPresenter::showOkDialog(void* parent, const std::string& message,
                                        std::function<void()> onOk)
{
    present(parent, SimpleDialogLayer::createOk(message, std::move(onOk)));
}

void SceneDialogPresenter::showYesNoDialog(void* parent, const std::string& message,
                                           const std::string& yes, const std::string& no,
                                           std::function<void(int)> onAnswer)
{
    present(parent, SimpleDialogLayer::createYesNo(message, yes, no, std::move(onAnswer)));
}

void SceneDialogPresenter::openUrl(const std::string& url)
{
    Device::openUrl(url);
}
