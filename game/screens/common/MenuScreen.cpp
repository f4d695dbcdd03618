/*
 * Builds the frame around a menu screen and turns header taps and the back key into calls of its
 * virtual handlers. The header type kept by initMenuScreen decides both which header is drawn and
 * how much height getContentRect takes off, so a screen calls initMenuScreen before it lays
 * anything out. Handlers are reached through weak pointers, so a tap or key arriving after the
 * screen is gone does nothing.
 */
#include "game/screens/common/MenuScreen.h"

#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "game/screens/common/ScreenServices.h"
#include "game/ui/HeaderLayer.h"
#include "game/ui/UIParts.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <algorithm>

namespace {

constexpr int kBaseGreyZOrder = -200;

} // namespace

ScenePtr MenuScreen::wrapInScene(const std::shared_ptr<MenuScreen>& screen)
{
    ScenePtr scene = Scene::create();
    if (screen) {
        scene->addChild(screen);
    }
    return scene;
}

void MenuScreen::initMenuScreen(int headerType, int menuBGKind)
{
    // Stored first because updateHeader creates the header from it.
    headerType_ = headerType;
    // The grey lies under the menu background picture and the banner strip (z -100, -90).
    addChild(LayerColor::create(UIParts::kMenuBackground), kBaseGreyZOrder);
    if (menuBGKind != kNoMenuBG) {
        UIUtil::addMenuBG(getSharedPtr(), menuBGKind);
    }
    UIUtil::addBannerBG(getSharedPtr());
    updateHeader();
}

void MenuScreen::updateHeader()
{
    // Removing the old header first lets updateHeader run repeatedly without stacking headers.
    removeChildByName(HeaderLayer::kName);
    // The header's buttons reach the screen through a weak link: the header may outlive a
    // tap that replaces the scene.
    std::weak_ptr<Node> weak = getSharedPtr();
    // The member pointers name virtual methods, so a derived screen's override runs.
    auto call = [weak](void (MenuScreen::*fn)()) {
        return [weak, fn] {
            if (auto self = std::dynamic_pointer_cast<MenuScreen>(weak.lock())) {
                ((*self).*fn)();
            }
        };
    };
    HeaderLayerPtr header = HeaderLayer::create(headerType_);
    header->setBackCallback(call(&MenuScreen::onBack));
    header->setSecondCallback(call(&MenuScreen::onHeaderSecond));
    addChild(header, HeaderLayer::kZOrder);
}

Rect MenuScreen::getContentRect() const
{
    Rect content = UiServices::geometry().mainContentRect();
    content.size.height -= HeaderLayer::heightOf(headerType_);
    return content;
}

void MenuScreen::playButtonSound()
{
    UiServices::sounds().playButtonSE();
}

std::vector<float> MenuScreen::stackCentres(int n, float height, float bottom, float top)
{
    std::vector<float> centres;
    if (n <= 0) {
        return centres;
    }
    // For n 3, height 100 and a band from 0 to 400 the gap is (400 - 300) / 4 = 25, the total 350
    // and the centres 325, 200 and 75. When the band is too small the gap stays 10 and the stack
    // sticks out equally at both ends.
    float gap = std::max(10.0f, (top - bottom - n * height) / (n + 1));
    float total = n * height + (n - 1) * gap;
    float first = (top + bottom) / 2 + total / 2 - height / 2;
    for (int i = 0; i < n; ++i) {
        centres.push_back(first - i * (height + gap));
    }
    return centres;
}

void MenuScreen::onEnter()
{
    Layer::onEnter();
    std::weak_ptr<Node> weak = getSharedPtr();
    Director::getInstance().getKeyDispatcher().addListener(this, [weak](KeyCode key) {
        auto self = std::dynamic_pointer_cast<MenuScreen>(weak.lock());
        if (self && key == KeyCode::Back && ScreenServices::navigator().isBackScene()) {
            self->onBackKey();
        }
    });
}

void MenuScreen::onExit()
{
    // Pairs with onEnter: the listener is registered under this pointer, so it must go when the
    // screen leaves.
    Director::getInstance().getKeyDispatcher().removeListeners(this);
    Layer::onExit();
}
