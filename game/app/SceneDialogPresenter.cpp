#include "game/app/SceneDialogPresenter.h"

#include "engine/platform/Device.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr int kNoteWindowStyle = 94;
constexpr float kNoteFont = 28.0f;
constexpr float kNoteGap = 16.0f;

} // namespace

void SceneDialogPresenter::showOkDialog(Node* parent, const std::string& message,
                                        std::function<void()> onOk)
{
    // A message too tall for the small window (a hero's ten stats) gets the tall one rather
    // than a scroll cutting a line in half; only one too tall even for that scrolls.
    DialogLayer::Ptr dialog = DialogLayer::createOkDialog(message, onOk);
    if (dialog->getMessageScroll()) {
        dialog = DialogLayer::createOkDialogLarge(message, std::move(onOk));
    }
    dialog->show(parent);
}

void SceneDialogPresenter::showOkDialogLarge(Node* parent, const std::string& message,
                                             std::function<void()> onOk)
{
    DialogLayer::createOkDialogLarge(message, std::move(onOk))->show(parent);
}

void SceneDialogPresenter::showYesNoDialog(Node* parent, const std::string& message,
                                           const std::string& yes, const std::string& no,
                                           std::function<void(int)> onAnswer)
{
    DialogLayer::createYesNoDialog(message, yes, no, std::move(onAnswer))->show(parent);
}

void SceneDialogPresenter::showItemDialog(Node* parent, const DataModelPtr& item,
                                          const std::string& note, std::function<void()> onClose)
{
    DialogLayer::Ptr dialog = DialogLayer::createItemDialog(item, std::move(onClose));
    if (!note.empty()) {
        // In the dialog's window between the item panel (which stands 100 above the centre)
        // and the OK button, in the dialog so it goes with it.
        if (NodePtr window = UIUtil::createTextWindow(note, kNoteWindowStyle, kNoteFont,
                                                      Color3B(255, 255, 0))) {
            Vec2 centre = UiServices::geometry().centerPoint();
            float lift = DialogLayer::kItemPanelLift - UIUtil::getItemPanelSize().height / 2 -
                         window->getContentSize().height / 2 - kNoteGap;
            window->setPosition(centre + Vec2(0, lift));
            dialog->addChild(window, 10, "note");
        }
    }
    dialog->show(parent);
}

void SceneDialogPresenter::openUrl(const std::string& url)
{
    Device::openUrl(url);
}
