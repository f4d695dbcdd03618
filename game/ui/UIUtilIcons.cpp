// Icons, item and skill icons and the coin label.
#include "game/ui/UIUtil.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/LayerColor.h"
#include "engine/render/TextureCache.h"
#include "game/data/BaseUtility.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/skills/SkillDataStore.h"
#include "game/state/GameContext.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UIParts.h"

namespace {

// Builds the small pictures of the interface: named icons, item and skill squares, and the coin
// amount row. createIcon looks a name up in the master data and returns null when anything is
// missing or malformed, so the skill icon and the coin label, which draw on it, check its result.
// The squares are anchored in the middle, and their children are placed from the lower left
// corner. An item square stacks the frame, the picture, the text and then the stars and tiers on
// layers 0 to 3.
constexpr float kItemPictureScale = 3.5f;
constexpr float kItemMainFont = 22;
constexpr float kItemSlotFont = 20;
constexpr float kItemStarFont = 13;
constexpr float kItemMargin = 5;
constexpr float kTierSquare = 14;
// Measured down from the icon's top edge, which leaves the corner above the first tier square to
// the stars.
constexpr float kTierTop = 40;
// Squares of 14 at a step of 18 leave a gap of 4 between them.
constexpr float kTierStep = 18;
const Color3B kStarColor(255, 255, 20);
const Color3B kTierTop4(50, 255, 50);
const Color3B kTierOther(230, 230, 230);

NodePtr createSquareNode(float size)
{
    NodePtr node = Node::create();
    node->setContentSize(Size(size, size));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    return node;
}

// Draws one star more than the rarity, so rarity 0 shows one and 3 shows four. The label hangs
// from its top right corner, so extra stars grow to the left.
void addStars(const NodePtr& icon, int rarity, float size)
{
    std::string stars;
    for (int i = 0; i <= rarity; ++i) {
        stars += "★";
    }
    NodePtr label = UIParts::createLabel(stars, kItemStarFont, kStarColor);
    label->setAnchorPoint(Vec2(1, 1));
    label->setPosition(Vec2(size - kItemMargin, size - kItemMargin));
    icon->addChild(label, 3, "stars");
}

// Draws one square per extra tier in a column down the right edge, in list order; tier 4 is green
// and the others are grey.
void addTiers(const NodePtr& icon, const DataModelPtr& item, float size)
{
    std::vector<int> tiers = ItemDataStore::getExtraTierList(item);
    for (size_t i = 0; i < tiers.size(); ++i) {
        const Color3B& color = tiers[i] == 4 ? kTierTop4 : kTierOther;
        auto square =
            LayerColor::create(Color4B(color.r, color.g, color.b, 255), kTierSquare, kTierSquare);
        float top = size - kTierTop - kTierStep * static_cast<float>(i);
        // The point is the square's lower left corner. On an icon 100 wide x is 81; the first
        // square has its top at 60 and its y at 46, the second has y 28.
        square->setPosition(Vec2(size - kItemMargin - kTierSquare, top - kTierSquare));
        icon->addChild(square, 3, "tier" + std::to_string(i));
    }
}

} // namespace

// Rarity 0 and any value outside 1 to 3 come out white, so callers may pass an unchecked rarity.
Color3B UIUtil::getColor(int rarity)
{
    switch (rarity) {
    case 1:
        // A light blue: pure blue (0, 0, 255) cannot be read on the navy panels the names
        // sit on; this one has a contrast ratio of 5 against them.
        return Color3B(80, 140, 255);
    case 2:
        return Color3B(0, 255, 0);
    case 3:
        return Color3B(255, 115, 0);
    default:
        return Color3B(255, 255, 255);
    }
}

SpritePtr UIUtil::createIcon(const std::string& name)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    DataModelPtr icons = master ? master->getData("Resources.icon") : nullptr;
    // The name is one key (a name with a dot must not walk into another entry).
    DataValuePtr value = icons && !name.empty() ? icons->get(name, true) : nullptr;
    DataModelPtr entry = value ? icons->getData(name) : nullptr;
    if (!entry) {
        return nullptr;
    }
    const std::string file = entry->getString("file");
    if (file.empty()) {
        return nullptr;
    }
    const std::string path = "res/icon/" + file;
    SpritePtr sprite;
    // Type 1 cuts a rectangle out of a shared sheet, type 2 uses the whole file, and any other
    // type gives null.
    switch (entry->getInt("type")) {
    case 1: {
        Rect rect(
            static_cast<float>(entry->getDouble("x")), static_cast<float>(entry->getDouble("y")),
            static_cast<float>(entry->getDouble("w")), static_cast<float>(entry->getDouble("h")));
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            return nullptr;
        }
        TexturePtr sheet = TextureCache::getInstance().getTexture(path);
        // The rectangle may touch the sheet's edge but not cross it: on a sheet 256 wide, x 224
        // with width 32 ends at 256 and passes, while x 225 is refused.
        if (!sheet || rect.getMinX() < 0 || rect.getMinY() < 0 ||
            rect.getMaxX() > static_cast<float>(sheet->getWidth()) ||
            rect.getMaxY() > static_cast<float>(sheet->getHeight())) {
            return nullptr;
        }
        sprite = Sprite::createWithTexture(sheet, rect);
        break;
    }
    case 2:
        sprite = Sprite::create(path);
        break;
    default:
        return nullptr;
    }
    if (sprite) {
        sprite->setAliased(true);
    }
    return sprite;
}

// Maps rarity to a frame style; rarity 0 and unknown values share the plain style 11.
int UIUtil::getItemFrameStyle(int rarity)
{
    switch (rarity) {
    case 1:
        return 8;
    case 2:
        return 9;
    case 3:
        return 3;
    default:
        return 11;
    }
}

// Stops early in two cases: without an item only the frame is drawn, and an empty slot gets the
// frame and the name of its slot type.
NodePtr UIUtil::createItemIcon(const DataModelPtr& item, float size)
{
    if (size <= 0) {
        // A fifth of the content width less 6: at 600 wide an icon is 114, so five take 570 and
        // leave 30 for the gaps.
        size = GameContext::getInstance().getMainContentWidth() / 5 - 6;
    }
    NodePtr icon = createSquareNode(size);
    icon->setName("item_icon");
    int rarity = item ? item->getInt("rarity") : 0;
    // Resets an out-of-range rarity to 0 before use, which also bounds the number of stars.
    if (rarity < 0 || rarity > 3) {
        rarity = 0;
    }
    NodePtr frame = UIParts::createFrame(getItemFrameStyle(rarity), Size(size, size), false);
    frame->setPosition(Vec2(size / 2, size / 2));
    icon->addChild(frame, 0, "frame");
    if (!item) {
        return icon;
    }
    if (item->getInt("is_empty") == 1) {
        char key[24];
        // A slot of type 2 looks up the text key "ITT_2".
        std::snprintf(key, sizeof key, "ITT_%d", item->getInt("type"));
        NodePtr label = UIParts::createLabel(UIParts::text(key), kItemSlotFont);
        label->setPosition(Vec2(size / 2, size / 2));
        icon->addChild(label, 2, "slot");
        return icon;
    }
    SpritePtr picture = Sprite::create(ItemDataStore::getIconFilePath(item));
    // Without a picture the icon still shows its frame, main effect, stars and tiers.
    if (picture) {
        picture->setAliased(true);
        picture->setScale(kItemPictureScale);
        picture->setPosition(Vec2(size / 2, size / 2));
        icon->addChild(picture, 1, "picture");
    }
    NodePtr main = UIParts::createLabel(ItemDataStore::getMainEffectString(item), kItemMainFont);
    main->setAnchorPoint(Vec2(1, 0));
    main->setPosition(Vec2(size - kItemMargin, kItemMargin));
    UIParts::fitWidth(main, size - 2 * kItemMargin);
    icon->addChild(main, 2, "main");
    addStars(icon, rarity, size);
    addTiers(icon, item, size);
    return icon;
}

MenuItemSpritePtr UIUtil::createItemMenuButton(const DataModelPtr& item, float size, Callback onTap)
{
    return UIParts::createButton([&] { return createItemIcon(item, size); }, std::move(onTap));
}

// The level is drawn only for variant 0 and a real skill; a null skill or one marked is_empty
// shows the empty picture.
NodePtr UIUtil::createSkillIcon(const DataModelPtr& skill, float size, int variant)
{
    NodePtr icon = createSquareNode(size);
    icon->setName("skill_icon");
    const bool empty = !skill || skill->getInt("is_empty") == 1;
    SpritePtr picture;
    if (!empty) {
        picture = Sprite::create(SkillDataStore::getButtonFileName(skill));
        if (picture) {
            picture->setAliased(true);
        } else {
            // A skill whose own picture cannot be loaded falls back to a common one, so it does
            // not look like an empty slot.
            picture = createIcon("sk_attack");
        }
    } else {
        picture = createIcon("sk_empty");
    }
    if (picture) {
        const Size& s = picture->getContentSize();
        float side = std::max(s.width, s.height);
        // Scales by the longer side to keep the proportions: a 32x64 picture in a square of 96
        // gets 1.5 and becomes 48x96. The check avoids dividing by zero.
        if (side > 0) {
            picture->setScale(size / side);
        }
        picture->setPosition(Vec2(size / 2, size / 2));
        icon->addChild(picture, 0, "picture");
    }
    if (!empty && variant == 0) {
        char text[24];
        std::snprintf(text, sizeof text, "LV.%d", skill->getInt("level"));
        NodePtr shadow = UIParts::createLabel(text, 20, Color3B::black());
        NodePtr level = UIParts::createLabel(text, 20);
        shadow->setAnchorPoint(Vec2(0.5f, 0));
        level->setAnchorPoint(Vec2(0.5f, 0));
        // The shadow is the same text in black, 2 to the right and 2 lower, one layer beneath the
        // level.
        shadow->setPosition(Vec2(size / 2 + 2, 2));
        level->setPosition(Vec2(size / 2, 4));
        icon->addChild(shadow, 1);
        icon->addChild(level, 2, "level");
    }
    return icon;
}

// Lays the icon and the amount out around x = 0, so the node's position is the middle of the row.
NodePtr UIUtil::createCoinLabel(float size, int64_t amount, int kind)
{
    NodePtr node = Node::create();
    NodePtr label = UIParts::createLabel(BaseUtility::getCommaString(amount), size);
    label->setName("amount");
    const float labelHeight = label->getContentSize().height;
    const float labelWidth = label->getContentSize().width;
    SpritePtr icon = createIcon(kind == 1 ? "dia" : "coin");
    float iconWidth = 0;
    float height = labelHeight;
    if (icon && icon->getContentSize().height > 0) {
        // Matches the icon to the text height. With a label 80x20 and an icon 32x32 the scale is
        // 0.625 and the icon 20 wide; the row is 100 wide, the icon starts at -50 and the text at
        // -30.
        float scale = labelHeight / icon->getContentSize().height;
        icon->setScale(scale);
        iconWidth = icon->getContentSize().width * scale;
        height = labelHeight;
    }
    // Without an icon its width stays 0, so the amount is centred alone.
    const float width = iconWidth + labelWidth;
    float left = -width / 2;
    if (icon) {
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(Vec2(left, 0));
        node->addChild(icon, 0, "icon");
    }
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(left + iconWidth, 0));
    node->addChild(label);
    node->setContentSize(Size(width, height));
    return node;
}

std::string UIUtil::getItemName(const DataModelPtr& item)
{
    return item ? UIParts::textOrSelf(item->getString("name")) : "";
}
