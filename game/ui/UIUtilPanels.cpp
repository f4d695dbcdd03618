// Item, skill and hero panels and buttons, and the drop pop-up.
#include "game/ui/UIUtil.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"
#include "game/ui/CharacterChipView.h"
#include "game/ui/CharacterChipViewFactory.h"
#include "game/ui/UIParts.h"

namespace {

// Lays out the larger item, skill and hero panels, the buttons made from them, and the short-lived
// drop pop-up. A panel puts its frame on layer 0, the icon or character on 1, text on 2 and any
// menu on 3, and names its children so they can be looked up. The item panel and the hero info
// panel stack their text with TextColumn, whose finish() must follow the last add(). Most buttons
// give a builder to UIParts::createButton; the hero button builds its two looks itself.
constexpr int kPanelStyle = 16;
constexpr int kHeroStyle = 17;
constexpr float kPanelHeight = 170;
constexpr float kPanelMargin = 10;
constexpr float kPanelFont = 20;
constexpr float kNameFont = 30;
constexpr float kHeroScale = 1.7f;
// The width the item panel keeps free for its button; the button itself is kPanelMargin narrower,
// 140.
constexpr float kButtonWidth = 150;

NodePtr createPanelNode(const Size& size)
{
    NodePtr panel = Node::create();
    panel->setContentSize(size);
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    return panel;
}

// Reads the size from the panel, so the panel's content size must be set before this call.
void addFrame(const NodePtr& panel, int style, bool large)
{
    const Size& size = panel->getContentSize();
    NodePtr frame = UIParts::createFrame(style, size, large);
    frame->setPosition(Vec2(size.width / 2, size.height / 2));
    panel->addChild(frame, 0);
}

// A left-aligned label with its top-left corner at the point.
NodePtr addText(const NodePtr& parent, const std::string& text, float size, const Vec2& topLeft,
                const Color3B& color = Color3B::white(), const std::string& name = "")
{
    NodePtr label = UIParts::createLabel(text, size, color);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(topLeft);
    if (!name.empty()) {
        label->setName(name);
    }
    parent->addChild(label, 2);
    return label;
}

// Lines of text stacked from the top of a box down, each at its own height; finish() shrinks
// the block to the box's height and each line to its width (never below the legible limit of
// UIParts::fitWidth), so larger screen fonts on small screens do not overlap.
class TextColumn
{
  public:
    // The box is in the parent's coordinates, with y growing upwards, so the text starts at its
    // getMaxY().
    TextColumn(NodePtr parent, const Rect& box) : parent_(std::move(parent)), box_(box) {}

    // Adds the label to the parent at once but gives it no position; until finish() runs, lines
    // lie on top of each other.
    NodePtr add(const std::string& text, float size, const Color3B& color, const std::string& name,
                float gapAfter = 2)
    {
        NodePtr label = UIParts::createLabel(text, size, color);
        label->setAnchorPoint(Vec2(0, 1));
        if (!name.empty()) {
            label->setName(name);
        }
        parent_->addChild(label, 2);
        lines_.push_back({label, gapAfter});
        return label;
    }

    void finish()
    {
        float total = 0;
        for (const Line& line : lines_) {
            // The gap after the last line counts too, so a block can be shrunk slightly although
            // its text alone would fit.
            total += line.label->getContentSize().height + line.gap;
        }
        // In the item panel's box, 146 high, lines adding up to 182.5 get a factor of 0.8; a block
        // that fits keeps 1.
        float factor = total > box_.size.height && total > 0 ? box_.size.height / total : 1.0f;
        // When this lower limit takes over, the lines keep their spacing and the block runs on
        // past the bottom of the box.
        factor = std::max(factor, UIParts::kMinFitScale);
        float top = box_.getMaxY();
        for (const Line& line : lines_) {
            // The scale must be set before fitWidth, since setting it afterwards would undo the
            // narrowing of a long line.
            line.label->setScale(factor);
            UIParts::fitWidth(line.label, box_.size.width);
            line.label->setPosition(Vec2(box_.getMinX(), top));
            // Steps by the unscaled height times the common factor, so a line narrowed for its
            // width still takes the same row height.
            top -= (line.label->getContentSize().height + line.gap) * factor;
        }
    }

  private:
    struct Line
    {
        NodePtr label;
        float gap;
    };
    NodePtr parent_;
    Rect box_;
    std::vector<Line> lines_;
};

// The pattern must hold exactly one %d, as snprintf reads one int. Results longer than 63
// characters are cut.
std::string format(const char* pattern, int a)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

// The same for patterns with exactly two %d.
std::string format(const char* pattern, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The hero's animated character scaled to fit inside the box's height, or null.
CharacterChipViewPtr createHeroChip(const DataModelPtr& hero, float scale)
{
    if (!hero) {
        return nullptr;
    }
    CharacterChipViewPtr chip =
        CharacterChipViewFactory::createCharacterChipView(hero->getString("image_info"));
    if (chip) {
        // The scale is used as given and does not change the content size, so callers multiply the
        // chip's size by it when they place it.
        chip->setScale(scale);
    }
    return chip;
}

// Needs a hero; both callers deal with a null one before they get here.
std::string heroName(const DataModelPtr& hero)
{
    return UIParts::textOrSelf(hero->getString("name"));
}

} // namespace

Size UIUtil::getItemPanelSize()
{
    return Size(GameContext::getInstance().getMainContentWidth(), kPanelHeight);
}

// A width of 0 or less keeps the full content width. Without an item the result is the frame and
// an empty icon, with no button even if onTap is set.
NodePtr UIUtil::createItemPanel(const DataModelPtr& item, Callback onTap, float width)
{
    Size size = getItemPanelSize();
    if (width > 0) {
        size.width = width;
    }
    NodePtr panel = createPanelNode(size);
    panel->setName("item_panel");
    addFrame(panel, kPanelStyle, false);
    // Size 0 asks createItemIcon for its default, so the side has to be read back from the icon
    // for the layout.
    NodePtr icon = createItemIcon(item, 0);
    const float iconSide = icon->getContentSize().width;
    icon->setPosition(Vec2(kPanelMargin + iconSide / 2, size.height / 2));
    panel->addChild(icon, 1, "icon");
    if (!item) {
        return panel;
    }
    // At 600 wide the icon is 114 and the text starts at 134; with a button it ends at 440, which
    // leaves a column 306 wide.
    const float left = kPanelMargin * 2 + iconSide;
    // The button takes the lower right corner; the text keeps clear of it.
    const float right = size.width - kPanelMargin - (onTap ? kButtonWidth : 0);
    TextColumn column(panel,
                      Rect(left, kPanelMargin, right - left, size.height - 2 * kPanelMargin - 4));
    // The rarity is unchecked here; getColor turns an unknown value into white.
    const int rarity = item->getInt("rarity");
    column.add(getItemName(item), kPanelFont, getColor(rarity), "name", 4);
    // An empty slot shows only its name, without requirement or effects.
    if (item->getInt("is_empty") != 1) {
        std::string req = UIParts::text("LB_REQLV") + " " +
                          std::to_string(ItemDataStore::getRequiredLevel(item)) + "  " +
                          ItemDataStore::getCategoryName(item);
        column.add(req, kPanelFont, Color3B(200, 200, 200), "req", 6);
        const std::string effects[] = {
            ItemDataStore::getMainEffectString(item), ItemDataStore::getSubEffectString(item),
            ItemDataStore::getExtra1EffectString(item), ItemDataStore::getExtra2EffectString(item),
            ItemDataStore::getExtra3EffectString(item)};
        // Counts the effects shown, not positions in the array, so skipped empty ones leave no
        // hole in the names "effect0", "effect1" and so on.
        int line = 0;
        for (const std::string& effect : effects) {
            if (effect.empty()) {
                continue;
            }
            // Extra effects in the sub colour so the rolled ones stand out.
            Color3B color = line == 0 ? Color3B::white() : Color3B(255, 230, 120);
            column.add(effect, kPanelFont, color, "effect" + std::to_string(line), 0);
            ++line;
        }
    }
    // Placed after the last add() because the shrink factor depends on all the lines.
    column.finish();
    if (onTap) {
        // Moves onTap away, so every test of it, here and for the text's right edge, has to come
        // earlier.
        MenuItemSpritePtr button = createWindowButton48("OK", Size(kButtonWidth - kPanelMargin, 64),
                                                        30, 8, std::move(onTap));
        // The size is read back to keep the button's edges at the margin: 140 wide in a panel of
        // 600, its centre is at x 520.
        const Size& b = button->getContentSize();
        button->setPosition(
            Vec2(size.width - kPanelMargin - b.width / 2, kPanelMargin + b.height / 2));
        button->setName("button");
        MenuPtr menu = createMenu(button);
        panel->addChild(menu, 3, "menu");
    }
    return panel;
}

MenuItemSpritePtr UIUtil::createSkillPanelButton(const DataModelPtr& skill, const Size& size,
                                                 Callback onTap)
{
    auto build = [&] {
        NodePtr panel = createPanelNode(size);
        addFrame(panel, kPanelStyle, false);
        // Keeps the icon's side at 1 or more when the button is no taller than its two margins.
        const float side = std::max(size.height - 2 * kPanelMargin, 1.0f);
        // Variant 1 leaves the level off the icon, because it is written as text beside it.
        NodePtr icon = createSkillIcon(skill, side, 1);
        icon->setPosition(Vec2(kPanelMargin + side / 2, size.height / 2));
        panel->addChild(icon, 1, "icon");
        const bool empty = !skill || skill->getInt("is_empty") == 1;
        const std::string name = skill ? UIParts::textOrSelf(skill->getString("name")) : "";
        const float left = kPanelMargin * 2 + side;
        // Name and level sit on either side of the middle: in a button 100 high the name's top is
        // at 70 and the level's at 46.
        NodePtr nameLabel = addText(panel, name, kPanelFont,
                                    Vec2(left, size.height / 2 + kPanelFont), Color3B::white(),
                                    "name");
        // A long name is narrowed to the room beside the icon instead of running off the panel.
        UIParts::fitWidth(nameLabel, std::max(size.width - left - kPanelMargin, 1.0f));
        if (!empty) {
            addText(panel, format("LV.%d", skill->getInt("level")), kPanelFont,
                    Vec2(left, size.height / 2 - 4), Color3B(200, 200, 200), "level");
        }
        return panel;
    };
    return UIParts::createButton(build, std::move(onTap));
}

// Makes the node 24 taller than the icon to hold the name underneath. For size 100 it is 100x124,
// with the icon's centre at y 74.
MenuItemSpritePtr UIUtil::createSkillMenuButton(const DataModelPtr& skill, float size,
                                                Callback onTap)
{
    auto build = [&] {
        NodePtr panel = createPanelNode(Size(size, size + kPanelFont + 4));
        NodePtr icon = createSkillIcon(skill, size, 0);
        icon->setPosition(Vec2(size / 2, kPanelFont + 4 + size / 2));
        panel->addChild(icon, 1, "icon");
        const std::string name = skill ? UIParts::textOrSelf(skill->getString("name")) : "";
        NodePtr label = UIParts::createLabel(name, kPanelFont);
        label->setName("name");
        label->setAnchorPoint(Vec2(0.5f, 0));
        label->setPosition(Vec2(size / 2, 0));
        // A long name is narrowed towards the icon's width instead of running into its
        // neighbour.
        UIParts::fitWidth(label, size);
        panel->addChild(label, 2);
        return panel;
    };
    return UIParts::createButton(build, std::move(onTap));
}

namespace {

// The "HERO_EMPTY" text in the middle of an empty party slot's button.
void addEmptySlotText(const NodePtr& panel, const Size& size)
{
    // Shared by both sizes of hero button, and named like a hero's own name label.
    NodePtr empty = UIParts::createLabel(UIParts::text("HERO_EMPTY"), kPanelFont);
    empty->setPosition(Vec2(size.width / 2, size.height / 2));
    empty->setName("name");
    panel->addChild(empty, 2);
}

} // namespace

// Returns the normal and pressed looks instead of a finished button, so the caller decides what to
// put them in.
UIUtil::HeroButtonParts UIUtil::createHeroButtonParts(const DataModelPtr& hero, const Size& size,
                                                      const std::string& secondLine)
{
    auto build = [&] {
        NodePtr panel = createPanelNode(size);
        addFrame(panel, kHeroStyle, false);
        if (!hero) {
            addEmptySlotText(panel, size);
            return panel;
        }
        // A hero whose character cannot be created still gets the frame and the texts.
        CharacterChipViewPtr chip = createHeroChip(hero, kHeroScale);
        if (chip) {
            // Puts the scaled character's top edge one margin below the panel's top: a chip 50
            // tall becomes 85, so in a button 200 high its centre is at 147.5.
            chip->setPosition(
                Vec2(size.width / 2,
                     size.height - kPanelMargin - chip->getContentSize().height * kHeroScale / 2));
            panel->addChild(chip, 1, "chip");
        }
        // An empty secondLine means the default text, the level and the maximum HP.
        std::string second = secondLine.empty() ? format("Lv.%d HP %d", hero->getInt("level"),
                                                         CharacterDataStore::getMaxHP(hero))
                                                : secondLine;
        NodePtr line = UIParts::createLabel(second, kPanelFont, Color3B(220, 220, 220));
        line->setName("second");
        line->setAnchorPoint(Vec2(0.5f, 0));
        line->setPosition(Vec2(size.width / 2, kPanelMargin));
        UIParts::fitWidth(line, size.width - 2 * kPanelMargin);
        panel->addChild(line, 2);
        NodePtr name = UIParts::createLabel(heroName(hero), kPanelFont);
        name->setName("name");
        name->setAnchorPoint(Vec2(0.5f, 0));
        // The name rests on the second line, so that line must be created and fitted first; its
        // bounding box gives the height after scaling.
        name->setPosition(
            Vec2(size.width / 2, kPanelMargin + line->getBoundingBox().size.height + 2));
        UIParts::fitWidth(name, size.width - 2 * kPanelMargin);
        panel->addChild(name, 2);
        if (hero->getInt("NPC") == 1) {
            NodePtr helper = UIParts::createLabel(UIParts::text("HERO_HELPER"), kPanelFont,
                                                  Color3B(255, 230, 120));
            helper->setName("helper");
            helper->setAnchorPoint(Vec2(0, 1));
            helper->setPosition(Vec2(kPanelMargin, size.height - kPanelMargin));
            panel->addChild(helper, 2);
        }
        return panel;
    };
    // Builds the tree twice because the two looks need separate nodes: a tint on a shared tree
    // would colour the normal look as well.
    HeroButtonParts parts{build(), build()};
    UIParts::tintTree(parts.selected, UIParts::kPressedFrame, UIParts::kPressedFrame);
    return parts;
}

// Passes no second line and leaves the third sprite null; only the normal and pressed looks are
// supplied.
MenuItemSpritePtr UIUtil::createHeroMenuButton(const DataModelPtr& hero, const Size& size,
                                               Callback onTap)
{
    HeroButtonParts parts = createHeroButtonParts(hero, size);
    return MenuItemSprite::create(parts.normal, parts.selected, nullptr, std::move(onTap));
}

// A smaller form of the hero button, with the character and level but no name or HP.
MenuItemSpritePtr UIUtil::createHeroMenuButtonS(const DataModelPtr& hero, const Size& size,
                                                Callback onTap)
{
    auto build = [&] {
        NodePtr panel = createPanelNode(size);
        addFrame(panel, kHeroStyle, false);
        if (!hero) {
            addEmptySlotText(panel, size);
            return panel;
        }
        CharacterChipViewPtr chip = createHeroChip(hero, 1.0f);
        if (chip) {
            // Created at scale 1 and scaled once its height is known: in a button 150 high, a chip
            // 50 tall gets (150 - 20 - 30) / 50 = 2. The 1.0f guards against a zero height.
            float fit = (size.height - kPanelFont - 3 * kPanelMargin) /
                        std::max(chip->getContentSize().height, 1.0f);
            // Below half size the character stops shrinking, even if it then reaches beyond its
            // share of the button.
            chip->setScale(std::max(fit, 0.5f));
            // Half a text height above the middle, to make room for the level at the bottom.
            chip->setPosition(Vec2(size.width / 2, size.height / 2 + kPanelFont / 2));
            panel->addChild(chip, 1, "chip");
        }
        NodePtr level = UIParts::createLabel(format("Lv.%d", hero->getInt("level")), kPanelFont);
        // The same name as the second line of the larger button, so a lookup by that name works on
        // both.
        level->setName("second");
        level->setAnchorPoint(Vec2(0.5f, 0));
        level->setPosition(Vec2(size.width / 2, kPanelMargin));
        panel->addChild(level, 2);
        return panel;
    };
    return UIParts::createButton(build, std::move(onTap));
}

// Without a hero the panel shows only the empty-slot text and has no detail button, even when
// onDetail is set.
NodePtr UIUtil::createHeroInfoPanel(const DataModelPtr& hero, const Size& size, Callback onDetail)
{
    NodePtr panel = createPanelNode(size);
    panel->setName("hero_panel");
    addFrame(panel, kHeroStyle, false);
    if (!hero) {
        NodePtr empty = UIParts::createLabel(UIParts::text("HERO_EMPTY"), kPanelFont);
        empty->setPosition(Vec2(size.width / 2, size.height / 2));
        empty->setName("name");
        panel->addChild(empty, 2);
        return panel;
    }
    CharacterChipViewPtr chip = createHeroChip(hero, 2.5f);
    float left = kPanelMargin * 2;
    if (chip) {
        // Must use the scale passed to createHeroChip. A chip 60 wide takes 150: its centre is at
        // x 95, its right edge at 170, and the text starts at 190.
        const float w = chip->getContentSize().width * 2.5f;
        chip->setPosition(Vec2(kPanelMargin + w / 2 + 10, size.height / 2));
        panel->addChild(chip, 1, "chip");
        left = kPanelMargin * 3 + w + 10;
    }
    // Leaves 160 for the detail button and its margin, but only when there is one.
    const float right = size.width - kPanelMargin - (onDetail ? kButtonWidth + kPanelMargin : 0);
    TextColumn column(panel,
                      Rect(left, kPanelMargin, right - left, size.height - 2 * kPanelMargin));
    column.add(heroName(hero), kNameFont, Color3B::white(), "name", 6);
    const std::string lines[] = {
        // One HP figure, now of the most, so that it is never read as two different values.
        format("Lv.%d  HP ", hero->getInt("level")) +
            format("%d/%d", hero->getInt("hp"), CharacterDataStore::getMaxHP(hero)),
        UIParts::text("STAT_ATK") + " " + std::to_string(CharacterDataStore::getAttack(hero)) +
            "  " + UIParts::text("STAT_DEF") + " " +
            std::to_string(CharacterDataStore::getArmor(hero)),
        UIParts::text("STAT_SPD") + " " + std::to_string(CharacterDataStore::getSpeed(hero)),
        format("SP %d", hero->getInt("skill_point")),
    };
    // Runs parallel to the lines above, and the loop count of 4 covers both; a new line needs a
    // name here and a higher count.
    const char* names[] = {"level", "attack", "speed", "points"};
    for (int i = 0; i < 4; ++i) {
        column.add(lines[i], kPanelFont, Color3B(230, 230, 230), names[i]);
    }
    column.finish();
    // Placed directly in the top left corner, outside the column, so it takes no part in the
    // shrinking.
    if (hero->getInt("NPC") == 1) {
        addText(panel, UIParts::text("HERO_HELPER"), kPanelFont,
                Vec2(kPanelMargin, size.height - kPanelMargin), Color3B(255, 230, 120), "helper");
    }
    if (onDetail) {
        MenuItemSpritePtr button = createWindowButton48(UIParts::text("BT_DETAIL"), Size(150, 60),
                                                        24, 8, std::move(onDetail));
        button->setName("detail");
        // 75 and 30 are half of the 150x60 button, so they must change along with that size.
        button->setPosition(Vec2(size.width - kPanelMargin - 75, kPanelMargin + 30));
        panel->addChild(createMenu(button), 3, "menu");
    }
    return panel;
}

// Places everything around the given point: the picture 40 above it, the name on it and the price
// 24 below. Returns null without an item or a parent.
NodePtr UIUtil::addDropInfo(const DataModelPtr& item, const NodePtr& parent, const Vec2& position)
{
    if (!item || !parent) {
        return nullptr;
    }
    NodePtr info = Node::create();
    info->setName("drop_info");
    info->setPosition(position);
    // Lets the fades on this node reach its children; without it the picture and texts would
    // ignore its opacity.
    info->setCascadeOpacityEnabled(true);
    SpritePtr picture = Sprite::create(ItemDataStore::getIconFilePath(item));
    if (picture) {
        picture->setAliased(true);
        picture->setScale(2);
        picture->setPosition(Vec2(0, 40));
        info->addChild(picture, 0, "picture");
    }
    NodePtr name = UIParts::createLabel(getItemName(item), 24, getColor(item->getInt("rarity")));
    name->setName("name");
    info->addChild(name, 1);
    // The price line appears only for items marked to be sold automatically.
    if (item->getInt("is_auto_sell") == 1) {
        NodePtr price = UIParts::createLabel(format("+%dG", ItemDataStore::getSellPrice(item)), 24,
                                             Color3B(255, 230, 80));
        price->setName("price");
        price->setPosition(Vec2(0, -24));
        info->addChild(price, 1);
    }
    // Starts invisible so that the pop-up does not flash at full strength before the fade-in
    // begins.
    info->setOpacity(0);
    // Runs 0.2 + 1.0 + 0.8 + 0.1 = 2.1 seconds and then takes the node off its parent, so a caller
    // that keeps the returned pointer holds a detached node afterwards.
    info->runAction(Actions::sequence(Actions::fadeIn(0.2), Actions::delay(1.0),
                                      Actions::fadeOut(0.8), Actions::delay(0.1),
                                      Actions::removeSelf()));
    parent->addChild(info, 100);
    return info;
}
