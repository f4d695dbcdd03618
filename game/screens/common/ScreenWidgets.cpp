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

constexpr Color3B kPressedTint(150, 150, 150);
constexpr float kTitleSize = 40.0f;
constexpr float kSubSize = 22.0f;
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

void addCentredLabel(const NodePtr& parent, float size, const std::string& line, Vec2 position,
                     Color3B color = Color3B::white(), const std::string& name = "")
{
    if (line.empty()) {
        return;
    }
    LabelPtr label = ScreenWidgets::createLabel(size, line, color);
    if (!label) {
        return;
    }
    float room = parent->getContentSize().width - 24.0f;
    if (label->getTextWidth() * label->getScaleX() > room && room > 0) {
        label->setScale(label->getScaleX() * room / (label->getTextWidth() * label->getScaleX()));
    }
    label->setPosition(position);
    parent->addChild(label, 1, name);
}

// The face of a framed button: the frame, the title and the second line.
NodePtr buttonFace(NodePtr frame, const Size& size, const std::string& title,
                   const std::string& sub, bool pressed)
{
    NodePtr face = sizedNode(size);
    if (frame) {
        frame->setAnchorPoint(Vec2(0, 0));
        frame->setPosition(Vec2(0, 0));
        face->addChild(frame);
    }
    float titleY = sub.empty() ? size.height / 2 : size.height / 2 + 12.0f;
    addCentredLabel(face, kTitleSize, title, Vec2(size.width / 2, titleY), Color3B::white(),
                    "title");
    addCentredLabel(face, kSubSize, sub, Vec2(size.width / 2, std::min(28.0f, size.height / 4)),
                    Color3B(230, 230, 230), "sub");
    if (pressed) {
        face->setCascadeColorEnabled(true);
        for (const NodePtr& child : face->getChildren()) {
            child->setColor(kPressedTint);
        }
    }
    return face;
}

MenuItemSpritePtr makeButton(const std::function<NodePtr(bool)>& face,
                             std::function<void()> onTap)
{
    auto callback = [onTap = std::move(onTap)](MenuItem*) {
        if (onTap) {
            onTap();
        }
    };
    NodePtr disabled = face(true);
    disabled->setOpacity(120);
    return MenuItemSprite::create(face(false), face(true), disabled, callback);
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
    auto face = [=](bool pressed) {
        return buttonFace(TesselAssetsFactory::createWindow48(scheme, size.width, size.height),
                          size, title, sub, pressed);
    };
    return makeButton(face, std::move(onTap));
}

MenuItemSpritePtr ScreenWidgets::createWindowButton(const std::string& frameFile, int scheme,
                                                    const std::string& title,
                                                    const std::string& sub, const Size& size,
                                                    std::function<void()> onTap)
{
    int frame = frameIndexOf(frameFile);
    auto face = [=](bool pressed) {
        NodePtr node = buttonFace(
            TesselAssetsFactory::createWindow120(frame, size.width, size.height), size, "", "",
            false);
        // The colour scheme's window as the title band inside the frame.
        float bandHeight = size.height * 0.5f;
        if (NodePtr band =
                TesselAssetsFactory::createWindow48(scheme, size.width - 36.0f, bandHeight)) {
            band->setAnchorPoint(Vec2(0.5f, 0.5f));
            band->setPosition(Vec2(size.width / 2, size.height / 2 + (sub.empty() ? 0 : 10.0f)));
            node->addChild(band);
        }
        float titleY = sub.empty() ? size.height / 2 : size.height / 2 + 10.0f;
        addCentredLabel(node, 34.0f, title, Vec2(size.width / 2, titleY), Color3B::white(),
                        "title");
        addCentredLabel(node, kSubSize, sub, Vec2(size.width / 2, 26.0f), Color3B(255, 230, 150),
                        "sub");
        if (pressed) {
            for (const NodePtr& child : node->getChildren()) {
                child->setColor(kPressedTint);
            }
        }
        return node;
    };
    return makeButton(face, std::move(onTap));
}

MenuItemSpritePtr ScreenWidgets::createHeroButton(const DataModelPtr& hero, const Size& size,
                                                  std::function<void()> onTap)
{
    auto face = [=](bool pressed) {
        NodePtr node = buttonFace(TesselAssetsFactory::createWindow48(94, size.width, size.height),
                                  size, "", "", false);
        if (!hero) {
            addCentredLabel(node, 24.0f, text("HERO_EMPTY"), Vec2(size.width / 2, size.height / 2),
                            Color3B(170, 170, 190));
        } else {
            if (CharacterChipViewPtr chip =
                    CharacterDataStore::createCharacterChipView(hero->getString("image_info"))) {
                chip->setScale(2.0f);
                chip->setPosition(Vec2(size.width / 2, size.height / 2 + 14.0f));
                node->addChild(chip);
            }
            addCentredLabel(node, 20.0f, hero->getString("name"), Vec2(size.width / 2, 30.0f));
            addCentredLabel(node, 18.0f, "Lv." + std::to_string(hero->getInt("level")),
                            Vec2(size.width / 2, 12.0f), Color3B(255, 224, 140));
        }
        if (pressed) {
            for (const NodePtr& child : node->getChildren()) {
                child->setColor(kPressedTint);
            }
        }
        return node;
    };
    return makeButton(face, std::move(onTap));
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
    GameDirector& director = GameDirector::getInstance();
    SpritePtr picture = Sprite::create(kind == 1 ? "res/map/08konkuri.jpg" : "res/map/04room.jpg");
    if (!picture || picture->getContentSize().width <= 0) {
        return;
    }
    Rect content = director.mainContentRect();
    Size size = picture->getContentSize();
    picture->setAliased(true);
    picture->setScale(std::max(content.size.width / size.width, content.size.height / size.height));
    picture->setPosition(Vec2(content.getMidX(), content.getMidY()));
    picture->setColor(Color3B(150, 150, 150));
    parent->addChild(picture);
}

void ScreenWidgets::addBannerBG(const NodePtr& parent)
{
    Rect banner = GameDirector::getInstance().bannerContentRect();
    LayerColorPtr strip =
        LayerColor::create(Color4B(20, 20, 24, 255), banner.size.width, banner.size.height);
    strip->setPosition(banner.origin);
    parent->addChild(strip);
}

NodePtr ScreenWidgets::addSmallTips(const NodePtr& parent, const std::string& tip,
                                    const Vec2& position)
{
    NodePtr icon = createIcon("hatena");
    NodePtr face = icon ? icon : NodePtr(createLabel(30.0f, "?", Color3B(255, 255, 0)));
    if (!face) {
        face = sizedNode(Size(32, 32));
    }
    if (icon) {
        icon->setScale(2.0f);
    }
    NodePtr bubble = Node::create();
    bubble->setVisible(false);
    LabelPtr label = createLabel(22.0f, tip, Color3B::black());
    if (label) {
        float width = label->getTextWidth() * label->getScaleX() + 24.0f;
        LayerColorPtr back = LayerColor::create(Color4B(255, 255, 220, 240), width, 40.0f);
        back->setPosition(Vec2(-width / 2, 24.0f));
        bubble->addChild(back);
        label->setPosition(Vec2(0, 44.0f));
        bubble->addChild(label);
    }
    std::weak_ptr<Node> weakBubble = bubble;
    MenuItemSpritePtr item = MenuItemSprite::create(face, nullptr, [weakBubble](MenuItem*) {
        if (NodePtr b = weakBubble.lock()) {
            b->setVisible(!b->isVisible());
        }
    });
    NodePtr holder = Node::create();
    holder->setPosition(position);
    holder->setName("tips");
    MenuPtr menu = Menu::create({item});
    holder->addChild(menu);
    holder->addChild(bubble);
    parent->addChild(holder, 30);
    return holder;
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
