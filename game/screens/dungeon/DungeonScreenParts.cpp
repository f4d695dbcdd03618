/*
 * Builds buttons that play the button sound before running the caller's action, using UIUtil's
 * ready-made button for a type where there is one and otherwise drawing a frame with a caption.
 */
#include "game/screens/dungeon/DungeonScreenParts.h"

#include "engine/text/Label.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kWidth = 220.0f;
constexpr float kHeight = 80.0f;

// Called once for each state of a button; the two pictures differ only in the window number, 3
// when pressed and 1 otherwise. A missing frame becomes an empty node of the same size, so the
// caption still sits in the middle at (110, 40).
NodePtr image(const std::string& caption, bool pressed)
{
    NodePtr frame = TesselAssetsFactory::createWindow48(pressed ? 3 : 1, kWidth, kHeight);
    if (!frame) {
        frame = Node::create();
        frame->setContentSize(Size(kWidth, kHeight));
    }
    if (LabelPtr label = BMFontFactory::createBMFont(30.0f, caption)) {
        label->setPosition(Vec2(kWidth / 2, kHeight / 2));
        frame->addChild(label);
    }
    return frame;
}

} // namespace

std::shared_ptr<MenuItemSprite> DungeonScreenParts::createButton(const std::string& caption,
                                                                 std::function<void()> onPress)
{
    auto button =
        MenuItemSprite::create(image(caption, false), image(caption, true), [onPress](MenuItem*) {
            UiServices::sounds().playButtonSE();
            onPress();
        });
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    return button;
}

std::shared_ptr<MenuItemSprite> DungeonScreenParts::createTypedButton(int type,
                                                                      const std::string& caption,
                                                                      std::function<void()> onPress)
{
    auto button = UIUtil::createWindowButtonWithType(type, [onPress](MenuItem*) {
        UiServices::sounds().playButtonSE();
        onPress();
    });
    // The lambda above took its own copy, so onPress is still whole here and can be moved into the
    // fallback.
    return button ? button : createButton(caption, std::move(onPress));
}
