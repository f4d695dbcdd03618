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

constexpr float kHeaderButtonSize = 44.0f;
constexpr float kHeaderInfoSize = 26.0f;

std::string text(const std::string& key)
{
    return GameDirector::getInstance().getLanguage(key);
}

// A plain node of the size, anchored at its centre: the frame when the picture is missing.
NodePtr sizedNode(const Size& size)
{
    NodePtr node = Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    return node;
}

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

NodePtr ScreenWidgets::createHeader(int type, std::function<void()> onBack,
                                    std::function<void()> onSecond)
{
    GameDirector& director = GameDirector::getInstance();
    Rect visible = director.visibleRect();
    float height = getHeaderHeight(type);
    NodePtr header = Node::create();
    header->setName(kHeaderName);
    header->setTag(type);
    header->setPosition(Vec2(visible.origin.x, visible.getMaxY() - height));
    header->setContentSize(Size(visible.size.width, height));
    header->addChild(LayerColor::create(Color4B(255, 255, 255, 255), visible.size.width, height));
    header->addChild(LayerColor::create(Color4B(150, 150, 150, 255), visible.size.width, 1.0f));
    MenuPtr menu = Menu::create();
    header->addChild(menu, 1, "header_menu");
    auto textButton = [&](const std::string& caption, std::function<void()> fn, float x,
                          float anchorX, const std::string& name) {
        LabelPtr normal = createLabel(kHeaderButtonSize, caption, Color3B::black());
        LabelPtr pressed = createLabel(kHeaderButtonSize, caption, Color3B(150, 150, 150));
        if (!normal) {
            normal = createLabel(kHeaderButtonSize, " ");
        }
        NodePtr face = normal ? NodePtr(normal) : sizedNode(Size(120, 50));
        MenuItemSpritePtr item = MenuItemSprite::create(face, pressed, [fn](MenuItem*) {
            if (fn) {
                fn();
            }
        });
        if (!item) {
            return;
        }
        // A wide enough touch area for a finger even for a short caption.
        Size faceSize = item->getContentSize();
        item->setAnchorPoint(Vec2(anchorX, 0.5f));
        item->setPosition(Vec2(x, height / 2));
        item->setName(name);
        item->setContentSize(Size(std::max(faceSize.width, 100.0f), height));
        menu->addChild(item);
    };
    bool hasBack = type >= 2 && type != 9;
    if (hasBack) {
        textButton(text("BT_BACK"), std::move(onBack), 10.0f, 0.0f, "header_back");
    }
    if (type == 12) {
        textButton(text("BT_SALE"), std::move(onSecond), visible.size.width - 10.0f, 1.0f,
                   "header_second");
    }
    if (type == 8 || type == 9) {
        GameDataPool& pool = GameDataPool::getInstance();
        float right = visible.size.width - 14.0f;
        auto info = [&](const std::string& icon, const std::string& value, float x, float y,
                        Color3B color) {
            LabelPtr label = createLabel(kHeaderInfoSize, value, color);
            float width = 0;
            if (label) {
                label->setAnchorPoint(Vec2(1, 0.5f));
                label->setPosition(Vec2(x, y));
                header->addChild(label);
                width = label->getTextWidth() * label->getScaleX();
            }
            if (NodePtr sprite = createIcon(icon)) {
                float h = sprite->getContentSize().height;
                sprite->setScale(h > 0 ? 28.0f / h : 1.5f);
                sprite->setPosition(Vec2(x - width - 20.0f, y));
                header->addChild(sprite);
            }
        };
        info("coin", BaseUtility::getCommaString(pool.getGold()), right, height / 2 + 16.0f,
             Color3B::black());
        info("dia", BaseUtility::getCommaString(pool.getDia()), right, height / 2 - 16.0f,
             Color3B::black());
        std::string items = std::to_string(pool.getOwnedCount()) + "/" +
                            std::to_string(pool.getItemLimit());
        info("box", items, right - 190.0f, height / 2,
             pool.isDropStop() ? Color3B(255, 0, 0) : Color3B::black());
    }
    return header;
}

void ScreenWidgets::updateCurrentHeader()
{
    ScenePtr scene = Director::getInstance().getRunningScene();
    NodePtr header = scene ? scene->findChildByName(kHeaderName) : nullptr;
    if (!header) {
        return;
    }
    // The header keeps its buttons; only the information labels and icons are rebuilt.
    Node* parent = header->getParent();
    NodePtr menu = header->getChildByName("header_menu");
    int type = header->getTag();
    NodePtr fresh = createHeader(type, nullptr, nullptr);
    if (menu) {
        fresh->removeChildByName("header_menu");
        menu->removeFromParent(false);
        fresh->addChild(menu, 1, "header_menu");
    }
    fresh->setTag(type);
    int z = header->getLocalZOrder();
    parent->removeChild(header.get());
    parent->addChild(fresh, z, kHeaderName);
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
    if (item) {
        if (!name.empty()) {
            item->setName(name);
        }
        menu->addChild(item);
    }
    parent->addChild(menu);
    return menu;
}
