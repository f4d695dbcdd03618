#include "game/screens/setting/SettingScene.h"

#include "engine/base/FileUtil.h"
#include "engine/platform/Device.h"
#include "engine/ui/Menu.h"
#include "game/data/DataModel.h"
#include "game/screens/common/ScreenServices.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/HeaderLayer.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <vector>

namespace {

// Top to bottom.
constexpr int kButtonOrder[] = {SettingScene::kBgm, SettingScene::kSe, SettingScene::kForm,
                                SettingScene::kCredit, SettingScene::kLanguage};
// Taken from the array so that the spacing in createButtons follows its length. A new kind also
// needs a case in createButton, or its slot stays blank, and one in onMenu, or its tap does
// nothing.
constexpr int kButtonCount = sizeof kButtonOrder / sizeof kButtonOrder[0];
constexpr int kCreditDialogStyle = 2;

std::string text(const std::string& key)
{
    return UiServices::texts().getLanguage(key);
}

// The next of the four volume steps.
int nextVolume(int setting)
{
    // Steps 0, 1, 2, 3 and back to 0. A stored value outside that range, such as -1 or 7, also
    // goes to 0, so one tap brings it back into the cycle.
    return setting >= 3 || setting < 0 ? 0 : setting + 1;
}

} // namespace

ScenePtr SettingScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<SettingScene> SettingScene::create()
{
    // The layer must already be owned by a shared pointer when build runs, because build and
    // createButton take shared and weak pointers to it. That is why this work isn't done in a
    // constructor.
    auto layer = std::make_shared<SettingScene>();
    layer->build();
    return layer;
}

void SettingScene::build()
{
    initMenuScreen(kHeaderType, 0);
    createButtons();
}

void SettingScene::onBack()
{
    ScreenServices::navigator().changeTopScene(true);
}

void SettingScene::createButtons()
{
    removeChildByName(kMenuName);
    Rect content = getContentRect();
    float height = kButtonHeight * UiServices::geometry().getContentsScale();
    float top = content.getMaxY() + HeaderLayer::heightOf(kHeaderType) - kTopMargin;
    std::vector<float> centres = stackCentres(kButtonCount, height, content.getMinY(), top);
    MenuPtr menu = Menu::create();
    for (int i = 0; i < kButtonCount; ++i) {
        if (MenuItemSpritePtr button = createButton(kButtonOrder[i])) {
            button->setAnchorPoint(Vec2(0.5f, 0.5f));
            button->setPosition(Vec2(content.getMidX(), centres[i]));
            menu->addChild(button);
        }
    }
    addChild(menu, 1, kMenuName);
}

MenuItemSpritePtr SettingScene::createButton(int kind)
{
    std::string title;
    std::string sub;
    switch (kind) {
    case kBgm:
        title = "BGM　" + getVolumeText(ScreenServices::volumes().getBGMVolumeSetting());
        sub = text("LB_BGM");
        break;
    case kSe:
        title = "SE　" + getVolumeText(ScreenServices::volumes().getSEVolumeSetting());
        sub = text("LB_SE");
        break;
    case kCredit:
        title = text("LB_CREDIT");
        sub = text("LB_CREDIT_SUB");
        break;
    case kForm:
        title = text("LB_FORM");
        sub = text("LB_FORM_SUB");
        break;
    case kLanguage:
        title = text("LB_SETLANG");
        sub = text("LB_SETLANG_SUB");
        break;
    default:
        return nullptr;
    }
    Rect content = getContentRect();
    Size size(content.size.width * kButtonWidthShare,
              kButtonHeight * UiServices::geometry().getContentsScale());
    // No button sound here: the volume buttons change the very sound it would play.
    std::weak_ptr<Node> weak = getSharedPtr();
    MenuItemSpritePtr button =
        UIUtil::createSettingTextButton(title, sub, size, [weak, kind](MenuItem*) {
            if (auto self = std::dynamic_pointer_cast<SettingScene>(weak.lock())) {
                self->onMenu(kind);
            }
        });
    if (button) {
        button->setTag(kind);
        button->setName(kButtonPrefix + std::to_string(kind));
    }
    return button;
}

void SettingScene::onMenu(int kind)
{
    switch (kind) {
    case kBgm:
        ScreenServices::volumes().setBGMVolumeSetting(
            nextVolume(ScreenServices::volumes().getBGMVolumeSetting()));
        createButtons();
        break;
    case kSe:
        ScreenServices::volumes().setSEVolumeSetting(
            nextVolume(ScreenServices::volumes().getSEVolumeSetting()));
        createButtons();
        break;
    case kCredit:
        onCredit();
        break;
    case kForm:
        if (std::string url = ScreenServices::session().getFormURL(); !url.empty()) {
            Device::openUrl(url);
        }
        break;
    case kLanguage:
        ScreenServices::session().changeLanguage();
        ScreenServices::navigator().changeSettingScene(false);
        break;
    default:
        break;
    }
}

void SettingScene::onCredit()
{
    // An empty result means the file gave nothing usable, and then no dialog opens.
    std::string credits = getCreditText(FileUtil::getInstance().getStringFromFile(kCreditFile));
    if (credits.empty()) {
        return;
    }
    DialogLayer::createOkDialogLarge(credits, kCreditDialogStyle, nullptr)->show(nullptr);
}

// Settings outside 1 to 3 read as "OFF", which fits nextVolume: a stray 7 shows "OFF" and the next
// tap stores 0.
std::string SettingScene::getVolumeText(int setting)
{
    switch (setting) {
    case 1:
        return text("LB_SMALL");
    case 2:
        return text("LB_MID");
    case 3:
        return text("LB_LARGE");
    default:
        return "OFF";
    }
}

std::string SettingScene::getCreditText(const std::string& document)
{
    if (document.empty()) {
        return "";
    }
    DataModelPtr credits = DataModel::createWithJson(document);
    if (!credits) {
        return "";
    }
    // The heading goes in before any entry is looked at, so a document that parses but holds no
    // models in its array still gives a non-empty text, and onCredit shows the heading alone.
    std::string result = text("LB_CREDIT_2") + "\n\n";
    for (const DataValuePtr& entry : credits->getArray("credit")) {
        // A null or non-model entry is passed over and the remaining ones are still listed.
        if (!entry || !entry->isModel()) {
            continue;
        }
        const DataModelPtr& model = entry->modelValue();
        result += model->getString("name") + " 様\n" + model->getString("url") + "\n\n";
    }
    return result;
}
