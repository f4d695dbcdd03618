/*
 * Builds the widgets of the menu screens by passing the work on to UIUtil and BMFontFactory and
 * adding small touches such as a colour, a node name or a z order. It keeps no state, so the
 * functions can be called in whatever order a screen needs. The button functions wrap a plain
 * callback into the handler form the menu items expect. Except for the backgrounds, tips and
 * addInMenu, the caller has to add the result to a parent itself.
 */
#include "game/screens/common/ScreenWidgets.h"

#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "game/app/GameDirector.h"
#include "game/data/BaseUtility.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/state/GameDataPool.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/CharacterChipView.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UIUtil.h"

#include <algorithm>

namespace {

// Scans the picture names of TesselAssetsFactory for an exact match and gives its index, or -1 for
// an unknown name. Index 0 is a valid picture, so a caller has to test for >= 0.
int frameIndexOf(const std::string& frameFile)
{
    for (int i = 0; i < TesselAssetsFactory::kImageCount; ++i) {
        if (TesselAssetsFactory::getImageFileName(i) == frameFile) {
            return i;
        }
    }
    return -1;
}

} // namespace

LabelPtr ScreenWidgets::createLabel(float size, const std::string& line, Color3B color)
{
    LabelPtr label = BMFontFactory::createBMFont(size, line);
    // Null goes on to the caller, who has to test it before placing the label.
    if (label) {
        label->setColor(color);
    }
    return label;
}

MenuItemSpritePtr ScreenWidgets::createSubTextButton(int scheme, const std::string& title,
                                                     const std::string& sub, const Size& size,
                                                     std::function<void()> onTap)
{
    return UIUtil::createSubTextButton(title, sub, scheme, size, [onTap](MenuItem*) {
        // An empty function is allowed: the button then shows as usual and its tap does nothing.
        if (onTap) {
            onTap();
        }
    });
}

MenuItemSpritePtr ScreenWidgets::createWindowButton(const std::string& frameFile, int scheme,
                                                    const std::string& title,
                                                    const std::string& sub, const Size& size,
                                                    std::function<void()> onTap)
{
    // The frame picture decides the look; the colour scheme stands in when it is unknown.
    int frame = frameIndexOf(frameFile);
    // Index and scheme share one argument, so a known frame replaces the scheme completely: index
    // 7 with scheme 23 draws 7, while -1 with scheme 23 draws 23.
    return createSubTextButton(frame >= 0 ? frame : scheme, title, sub, size, std::move(onTap));
}

MenuItemSpritePtr ScreenWidgets::createHeroButton(const DataModelPtr& hero, const Size& size,
                                                  std::function<void()> onTap)
{
    return UIUtil::createHeroMenuButton(hero, size, [onTap](MenuItem*) {
        if (onTap) {
            onTap();
        }
    });
}

NodePtr ScreenWidgets::createIcon(const std::string& name)
{
    return UIUtil::createIcon(name);
}

NodePtr ScreenWidgets::createCoinLabel(float size, int amount, int kind)
{
    return UIUtil::createCoinLabel(size, amount, kind);
}

void ScreenWidgets::addMenuBG(const NodePtr& parent, int kind)
{
    UIUtil::addMenuBG(parent, kind);
}

void ScreenWidgets::addBannerBG(const NodePtr& parent)
{
    UIUtil::addBannerBG(parent);
}

NodePtr ScreenWidgets::addSmallTips(const NodePtr& parent, const std::string& tip,
                                    const Vec2& position)
{
    MenuPtr tips = UIUtil::addSmallTips(parent, tip, position);
    // Order 30 lies above the menus, which the dungeon screens add at 10, so that their buttons do
    // not cover the tip.
    if (tips) {
        tips->setName("tips");
        tips->setLocalZOrder(30);
    }
    return tips;
}

NodePtr ScreenWidgets::createItemIcon(const DataModelPtr& item, float size)
{
    return UIUtil::createItemIcon(item, size);
}

Size ScreenWidgets::getItemPanelSize()
{
    return UIUtil::getItemPanelSize();
}

NodePtr ScreenWidgets::createItemPanel(const DataModelPtr& item)
{
    return UIUtil::createItemPanel(item, nullptr);
}

MenuPtr ScreenWidgets::addInMenu(const NodePtr& parent, const MenuItemPtr& item,
                                 const std::string& name)
{
    MenuPtr menu = Menu::create();
    // A null item still gives an empty menu added to the parent. An empty name leaves the name the
    // item already has.
    if (item) {
        if (!name.empty()) {
            item->setName(name);
        }
        menu->addChild(item);
    }
    parent->addChild(menu);
    return menu;
}
