#pragma once
// The buttons, labels and tips the menu screens are built from, in one place so
// that the screens only say what they show. Each function draws with the window image sets
// (TesselAssetsFactory) and the bitmap fonts (BMFontFactory); a missing picture or font leaves
// that part out (a button then still has its size and its tap).
//
// Buttons are engine menu items inside a Menu; the returned item carries the name given, so a
// screen (and a test) can find it with findChildByName.
#include "engine/core/Node.h"
#include "engine/math/Color3B.h"
#include "engine/math/Size.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/DataModel.h"

#include <functional>
#include <string>

class ScreenWidgets
{
  public:
    // The window set the colour schemes index (48-pixel windows).
    static constexpr int kSchemeCount = 120;
    static constexpr float kHeaderHeightLow = 50.0f;
    static constexpr float kHeaderHeight = 88.0f;
    static constexpr const char* kHeaderName = "HeaderLayer";

    // A label of the pixel font at that size (null without the font).
    static LabelPtr createLabel(float size, const std::string& text,
                                Color3B color = Color3B::white());

    // A framed button: a window of the 48-pixel set picked by the colour scheme, the title
    // and, when not empty, a second line below it. The callback runs on a tap (the button
    // sound is the caller's).
    static MenuItemSpritePtr createSubTextButton(int scheme, const std::string& title,
                                                 const std::string& sub, const Size& size,
                                                 std::function<void()> onTap);
    // The same over a window picture of the 120-pixel set named by its file name (for
    // example "tess-WindowBaseSet4a_15.png"); the colour scheme colours the title band.
    static MenuItemSpritePtr createWindowButton(const std::string& frameFile, int scheme,
                                                const std::string& title, const std::string& sub,
                                                const Size& size, std::function<void()> onTap);
    // A button showing a hero (its look walking on the spot, name, class and level), or the
    // empty-slot text for a null hero.
    static MenuItemSpritePtr createHeroButton(const DataModelPtr& hero, const Size& size,
                                              std::function<void()> onTap);
    // An icon of the master data ("coin", "dia", "box", "hatena"), or null (UIUtil::createIcon).
    static NodePtr createIcon(const std::string& name);
    // The icon ("coin" for kind 0, "dia" for kind 1) and the amount with thousands commas;
    // centred on the node's origin (UIUtil::createCoinLabel).
    static NodePtr createCoinLabel(float size, int amount, int kind);

    // The height of the header bar of a type (HeaderLayer draws the bar).
    static float getHeaderHeight(int type) { return type < 2 ? kHeaderHeightLow : kHeaderHeight; }

    // The menu background picture: kind 0 "res/map/04room.jpg", kind 1 "res/map/08konkuri.jpg",
    // scaled to cover the main content area, dimmed.
    static void addMenuBG(const NodePtr& parent, int kind);
    // The dark strip behind the banner ad at the bottom of the visible area.
    static void addBannerBG(const NodePtr& parent);
    // A small "?" button at the position that shows the text as a tip while tapped.
    static NodePtr addSmallTips(const NodePtr& parent, const std::string& text,
                                const Vec2& position);

    // UIUtil's item icon and item panel (without a button).
    static NodePtr createItemIcon(const DataModelPtr& item, float size);
    static NodePtr createItemPanel(const DataModelPtr& item);
    static Size getItemPanelSize();

    // A Menu at the parent's origin holding the item.
    static MenuPtr addInMenu(const NodePtr& parent, const MenuItemPtr& item,
                             const std::string& name = "");
};
