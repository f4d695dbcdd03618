/*
 * Builds the battle screen's fixed controls from the visible rectangle and adds them to the scene,
 * which receives shared pointers to what it must change later. Taps travel back through the
 * callbacks passed in, so nothing here holds battle state. Running and paused controls exist side
 * by side from the start, and showPause only swaps their visibility. It expects the caller to have
 * paused or resumed the scene's nodes beforehand.
 */
#include "game/battle/BattleSceneFurniture.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleSkillLayer.h"
#include "game/ui/TutorialLayer.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

// Drawing order from back to front: skill bar 20, running buttons 40, pause overlay 60, and the
// paused buttons one above the overlay at 61, so the overlay dims the first two but not the last.
constexpr int kBarZOrder = 20;
constexpr int kMenuZOrder = 40;
constexpr int kOverlayZOrder = 60;
constexpr float kButtonWidth = 130.0f;
constexpr float kButtonHeight = 64.0f;
// The pause button hangs this far below the top of the screen; the toolkit's fixed buttons
// are this high; the paused screen's retreat button keeps this gap beside the resume button.
constexpr float kTopButtonsDrop = 60.0f;
constexpr float kTopButtonHeight = 80.0f;
constexpr float kPausedButtonGap = 20.0f;

// A framed button image with a caption; a plain caption when the window picture is missing.
NodePtr buttonImage(const std::string& caption, bool pressed)
{
    NodePtr frame =
        TesselAssetsFactory::createWindow48(pressed ? 3 : 1, kButtonWidth, kButtonHeight);
    if (!frame) {
        frame = Node::create();
        frame->setContentSize(Size(kButtonWidth, kButtonHeight));
    }
    if (LabelPtr label = BMFontFactory::createBMFont(28.0f, caption)) {
        label->setPosition(Vec2(kButtonWidth / 2, kButtonHeight / 2));
        frame->addChild(label);
    }
    return frame;
}

// One of the toolkit's fixed battle buttons (0 pause, 1 resume, 2 retreat), or a captioned
// frame when the toolkit has none.
std::shared_ptr<MenuItemSprite> typedButton(int type, const std::string& caption,
                                            std::function<void()> onPress);

std::shared_ptr<MenuItemSprite> windowButton(const std::string& caption,
                                             std::function<void()> onPress)
{
    auto button = MenuItemSprite::create(buttonImage(caption, false), buttonImage(caption, true),
                                         [onPress](MenuItem*) { onPress(); });
    // Centre anchor, because createPauseParts computes button centres from half widths.
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    return button;
}

std::shared_ptr<MenuItemSprite> typedButton(int type, const std::string& caption,
                                            std::function<void()> onPress)
{
    // The lambda takes a copy of onPress, so the original is still whole for windowButton when the
    // toolkit returns null.
    if (auto button = UIUtil::createWindowButtonWithType(type, [onPress](MenuItem*) {
            onPress();
        })) {
        return button;
    }
    return windowButton(caption, std::move(onPress));
}

} // namespace

std::shared_ptr<BattleSkillLayer> BattleSceneFurniture::createSkillBar(
    BattleScene& scene, const std::vector<DataModelPtr>& skills,
    const std::vector<DataModelPtr>& owners,
    std::function<void(const DataModelPtr&, const DataModelPtr&)> handler)
{
    UiServices::Geometry& geometry = UiServices::geometry();
    Rect visible = geometry.visibleRect();
    Rect banner = geometry.bannerContentRect();
    // The bar stands on the banner's upper edge, or on the bottom of the visible area when there
    // is no banner. A banner from y 0 with height 100 puts it at 100.
    float top = banner.size.height > 0 ? banner.getMaxY() : visible.origin.y;
    Size size(visible.size.width, BattleSkillLayer::kBarHeight);
    auto back = LayerColor::create(Color4B(0, 0, 0, 70), size.width, size.height);
    back->setPosition(Vec2(visible.origin.x, top));
    scene.addChild(back, kBarZOrder);
    auto bar = BattleSkillLayer::create(size, skills, owners);
    bar->setHandler(std::move(handler));
    // The bar is a child of its dark backing and so needs no position of its own here.
    back->addChild(bar);
    return bar;
}

BattleSceneFurniture::PauseParts BattleSceneFurniture::createPauseParts(
    BattleScene& scene, std::function<void()> onPause, std::function<void()> onResume,
    std::function<void()> onExit, std::function<void()> onSpeed)
{
    Rect visible = UiServices::geometry().visibleRect();
    PauseParts parts;

    auto overlay = LayerColor::create(Color4B(0, 0, 0, 160));
    if (LabelPtr caption = BMFontFactory::createBMFont(1, 60.0f, "一時停止中")) {
        caption->setPosition(Vec2(visible.getMidX(), visible.getMidY()));
        caption->runAction(Actions::repeatForever(Actions::blink(2.0, 1)));
        overlay->addChild(caption);
    }
    // Hidden until showPause; the blinking action is already attached.
    overlay->setVisible(false);
    scene.addChild(overlay, kOverlayZOrder);
    parts.overlay = overlay;

    auto pause = typedButton(0, "||", std::move(onPause));
    Size size = pause->getContentSize();
    // In a visible area of 640 by 1136 from the origin, an 80 by 80 button gets its centre at x 10
    // + 40 = 50 and y 1136 - 60 - 80 = 996.
    Vec2 at(visible.origin.x + 10 + size.width / 2, visible.getMaxY() - kTopButtonsDrop - size.height);
    pause->setPosition(at);
    auto speed = windowButton("x1", std::move(onSpeed));
    speed->setPosition(Vec2(visible.getMaxX() - 10 - kButtonWidth / 2, at.y));
    // Replaces the initial "x1" with the saved speed, so a battle opened at double speed shows it
    // at once.
    setSpeedCaption(*speed, BattleScene::getBattleSpeed());
    parts.speedButton = speed;
    parts.pauseMenu = Menu::create({pause, speed});
    scene.addChild(parts.pauseMenu, kMenuZOrder);

    auto resume = typedButton(1, ">", std::move(onResume));
    // Resume takes the very place of pause; the two menus are never shown together by showPause.
    resume->setPosition(at);
    auto exit = typedButton(2, "EXIT", std::move(onExit));
    // Beside the resume button with a gap, never over it however wide the buttons are.
    exit->setPosition(at + Vec2(size.width + kPausedButtonGap, 0));
    parts.resumeMenu = Menu::create({resume, exit});
    parts.resumeMenu->setVisible(false);
    scene.addChild(parts.resumeMenu, kOverlayZOrder + 1);
    return parts;
}

float BattleSceneFurniture::getTopButtonsBottom()
{
    // One button height leads from the drop to the button's centre and half a height more to its
    // lower edge: with the top at 1136 this gives 1136 - 60 - 120 = 956. It relies on the fixed
    // height, so it can be asked before any button exists.
    return UiServices::geometry().visibleRect().getMaxY() - kTopButtonsDrop -
           kTopButtonHeight * 1.5f;
}

void BattleSceneFurniture::showPause(BattleScene& scene, const std::shared_ptr<Menu>& pauseMenu,
                                     const std::shared_ptr<Menu>& resumeMenu,
                                     const std::shared_ptr<Node>& overlay, bool paused)
{
    if (overlay) {
        // The overlay was paused along with the scene, which would stop its blinking caption.
        // Nothing is needed on the way back, where the caller has resumed the whole scene.
        if (paused) {
            overlay->resumeRecursively();
        }
        overlay->setVisible(paused);
    }
    if (pauseMenu) {
        pauseMenu->setVisible(!paused);
    }
    if (resumeMenu) {
        resumeMenu->setVisible(paused);
        if (paused) {
            // Paused with the scene as well, so it is woken here for its buttons to work.
            resumeMenu->resumeRecursively();
        }
    }
}

void BattleSceneFurniture::setSpeedCaption(MenuItemSprite& button, float speed)
{
    // Anything below 2 reads "x1", 1.5 included.
    std::string caption = speed >= 2.0f ? "x2" : "x1";
    // Both images are rebuilt, otherwise the caption would jump back to the old speed while the
    // button is pressed.
    button.setNormalImage(buttonImage(caption, false));
    button.setSelectedImage(buttonImage(caption, true));
}

bool BattleSceneFurniture::showFirstTutorial(BattleScene& scene, std::function<void()> closed)
{
    TutorialLayerPtr tutorial = TutorialLayer::createWithTutorialID(0);
    // On this path closed is dropped without running, so the caller must not hold the battle when
    // it gets false.
    if (!tutorial) {
        return false;
    }
    // Set before show, so the callback is in place from the moment the tutorial is visible.
    tutorial->setCompletion(std::move(closed));
    tutorial->setName("tutorial");
    tutorial->show(&scene);
    return true;
}
