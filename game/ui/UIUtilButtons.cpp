// The framed buttons.
#include "game/ui/UIUtil.h"

#include <algorithm>
#include <cstdio>

#include "engine/text/Label.h"
#include "engine/text/Utf8.h"

#include "game/ui/UIParts.h"

namespace {

// Builds the framed text buttons, plus the plain icon button and the one-item menu. Most creators
// only choose a style, border, size and list of lines; createTextButton passes these to
// UIParts::createButton as a builder, and createTextPanel lays out the frame on layer 0 and the
// labels on layer 1. The builders capture their arguments by reference, so they must run before
// the creator returns. The buttons made from a type or a level also carry that number as their
// tag.
NodePtr createPanel(const Size& size)
{
    NodePtr panel = Node::create();
    panel->setContentSize(size);
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    return panel;
}

// How far a button's text keeps from the sides of its frame (the border and a little air).
constexpr float kLargeTextInset = 14;
// Applied to both width and height: a 200x80 button has a 184x64 text box with this inset and a
// 172x52 one with the large inset.
constexpr float kSmallTextInset = 8;
// A lone title that would be narrowed below this share of its width wraps when it can.
constexpr float kWrapBelowScale = 0.85f;

// A frame with its lines stacked about the middle: each line (text, font size) from the top,
// the block centred vertically.
struct Line
{
    std::string text;
    float size;
    // Becomes the label's node name. The pointer is not owned; the callers here pass string
    // literals.
    const char* name;
};

// A button's only line: a title that would have to be narrowed hard to fit its width breaks in
// two halves instead when the frame is tall enough for two lines (a square skill slot's
// "Main Skill"), then is fitted like any label.
NodePtr createTitleLabel(const std::string& text, float fontSize, float width, float height)
{
    NodePtr node = UIParts::createLabel(text, fontSize);
    // Only a real Label can wrap, so a null result here skips the wrapping and leaves just the
    // narrowing.
    auto* label = dynamic_cast<Label*>(node.get());
    // Measured with the node's own scale so it compares with the frame's width. The wrap width
    // below is divided by the same scale to get back to the label's units.
    const float natural = node->getContentSize().width * node->getScaleX();
    const float lineHeight = node->getContentSize().height * node->getScaleY();
    // For a width of 100 the limit is about 117.6: a title 110 wide is only narrowed, one 130 wide
    // wraps if two lines fit the height.
    if (label && label->getLineCount() == 1 && natural > width / kWrapBelowScale &&
        2 * lineHeight <= height) {
        // Half the text and a little more per line, so the halves come out even.
        const float glyph =
            natural / static_cast<float>(std::max<size_t>(1, Utf8::decode(text).size()));
        label->setLineBreak(Label::LineBreak::Words);
        label->setAlignment(Label::Alignment::Center);
        // "Main Skill" has 10 characters; at 200 wide one glyph averages 20, so the wrap width is
        // 100 + 10 = 110. The extra half glyph gives a half slightly longer than the middle room
        // to stay on its line.
        label->setWrapWidth(std::min(natural, natural / 2 + glyph / 2) / node->getScaleX());
    }
    // Comes after the wrapping so that the wrapped width is measured; a single word still too wide
    // is narrowed here.
    UIParts::fitWidth(node, width);
    return node;
}

// Works in two passes: the first creates the labels and adds up their heights, the second places
// them, because the top of a centred block is known only once the whole height is.
NodePtr createTextPanel(int style, bool large, const Size& size, const std::vector<Line>& lines)
{
    NodePtr panel = createPanel(size);
    NodePtr frame = UIParts::createFrame(style, size, large);
    frame->setPosition(Vec2(size.width / 2, size.height / 2));
    panel->addChild(frame, 0);
    std::vector<NodePtr> labels;
    float total = 0;
    // The frame's border and a little air on each side.
    const float textWidth = size.width - 2 * (large ? kLargeTextInset : kSmallTextInset);
    const float textHeight = size.height - 2 * (large ? kLargeTextInset : kSmallTextInset);
    for (const Line& line : lines) {
        // Only a lone title may wrap. Lines in a stack are each narrowed instead, so every entry
        // keeps to its own row.
        NodePtr label = lines.size() == 1
                            ? createTitleLabel(line.text, line.size, textWidth, textHeight)
                            : UIParts::createFittedLabel(line.text, line.size, textWidth);
        label->setName(line.name);
        total += label->getContentSize().height;
        labels.push_back(label);
    }
    const float gap = lines.size() > 1 ? 4.0f : 0.0f;
    // The size is unsigned, so subtracting one from an empty list would wrap round to a huge
    // number; the check keeps the total at 0.
    total += gap * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
    // Two labels 46 and 24 tall with the gap of 4 make 74. In a panel 100 high the top is 50 + 37
    // = 87, the second label starts at 37 and the block ends at 13, leaving 13 at both ends.
    float top = size.height / 2 + total / 2;
    for (const NodePtr& label : labels) {
        // With the anchor on the top edge, the position is where the line starts and top can
        // simply step down by height and gap.
        label->setAnchorPoint(Vec2(0.5f, 1));
        label->setPosition(Vec2(size.width / 2, top));
        top -= label->getContentSize().height + gap;
        panel->addChild(label, 1);
    }
    return panel;
}

MenuItemSpritePtr createTextButton(int style, bool large, const Size& size,
                                   const std::vector<Line>& lines, UIUtil::Callback onTap)
{
    return UIParts::createButton([&] { return createTextPanel(style, large, size, lines); },
                                 std::move(onTap));
}

// One row of the table below; its position in the table is the type number that
// createWindowButtonWithType takes.
struct FixedButton
{
    const char* key; // a text key, or a fixed text when it starts with '='
    int style;
};

// The fixed buttons: pause, resume, retreat, back, OK, give up.
constexpr FixedButton kFixedButtons[] = {
    {"PAUSE", 16}, {"BT_RESUME", 8}, {"BT_EXIT", 3}, {"BT_BACK", 16}, {"=OK", 8}, {"BT_EXIT", 3},
};
const Size kFixedButtonSize(200, 80);
constexpr float kFixedButtonFont = 30;

constexpr int kDialogStyleMain = 8;
constexpr int kDialogStyleOther = 16;
const Size kDialogButtonSize(200, 80);
constexpr float kDialogButtonFont = 30;

} // namespace

MenuItemSpritePtr UIUtil::createWindowButton(const std::string& text, const Size& size,
                                             float fontSize, int style, Callback onTap)
{
    return createTextButton(style, true, size, {{text, fontSize, "title"}}, std::move(onTap));
}

MenuItemSpritePtr UIUtil::createWindowButton48(const std::string& text, const Size& size,
                                               float fontSize, int style, Callback onTap)
{
    return createTextButton(style, false, size, {{text, fontSize, "title"}}, std::move(onTap));
}

// The type is an index into kFixedButtons, 0 to 5 at present, so reordering the rows changes what
// callers get. A type outside the table gives null.
MenuItemSpritePtr UIUtil::createWindowButtonWithType(int type, Callback onTap)
{
    if (type < 0 || type >= static_cast<int>(std::size(kFixedButtons))) {
        return nullptr;
    }
    const FixedButton& button = kFixedButtons[type];
    // "=OK" skips its first character and shows "OK" as it is, while "PAUSE" is looked up through
    // UIParts::text.
    std::string text =
        button.key[0] == '=' ? std::string(button.key + 1) : UIParts::text(button.key);
    MenuItemSpritePtr item = createWindowButton48(text, kFixedButtonSize, kFixedButtonFont,
                                                  button.style, std::move(onTap));
    if (item) {
        // Rows 2 and 5 have the same text and style, so the tag is what tells these two buttons
        // apart.
        item->setTag(type);
    }
    return item;
}

// The style here is a choice, not a frame style: 1 gives the main frame 8, and any other value
// gives 16.
MenuItemSpritePtr UIUtil::createDialogButton(const std::string& text, int style, Callback onTap)
{
    return createWindowButton48(text, kDialogButtonSize, kDialogButtonFont,
                                style == 1 ? kDialogStyleMain : kDialogStyleOther,
                                std::move(onTap));
}

MenuItemSpritePtr UIUtil::createSettingTextButton(const std::string& title,
                                                  const std::string& subTitle, const Size& size,
                                                  Callback onTap)
{
    // Does not use createTextPanel: the title sits 10 above the middle and the subtitle 14 above
    // the bottom edge, whatever their heights.
    auto build = [&] {
        NodePtr panel = createPanel(size);
        NodePtr frame = UIParts::createFrame(23, size, true);
        frame->setPosition(Vec2(size.width / 2, size.height / 2));
        panel->addChild(frame, 0);
        NodePtr titleLabel = UIParts::createLabel(title, 46);
        titleLabel->setName("title");
        titleLabel->setPosition(Vec2(size.width / 2, size.height / 2 + 10));
        panel->addChild(titleLabel, 1);
        NodePtr subLabel = UIParts::createLabel(subTitle, 22);
        subLabel->setName("sub");
        subLabel->setAnchorPoint(Vec2(0.5f, 0));
        subLabel->setPosition(Vec2(size.width / 2, 14));
        panel->addChild(subLabel, 1);
        return panel;
    };
    return UIParts::createButton(build, std::move(onTap));
}

MenuItemSpritePtr UIUtil::createRiftButton(int level, const Size& size, Callback onTap)
{
    char text[24];
    std::snprintf(text, sizeof text, "Lv%d", level);
    // Deeper levels get warmer frames: 1-5 blue, 6-10 purple, 11-15 red.
    int style = level > 10 ? 3 : level > 5 ? 45 : 8;
    MenuItemSpritePtr item =
        createTextButton(style, true, size, {{text, 40, "title"}}, std::move(onTap));
    if (item) {
        item->setTag(level);
    }
    return item;
}

MenuItemSpritePtr UIUtil::createIconButton(const std::string& icon, Callback onTap)
{
    // Tries the icon once before building, so an unknown name returns null instead of a button
    // without a picture.
    if (!createIcon(icon)) {
        return nullptr;
    }
    // The return type is spelled out because the sprite would otherwise make the lambda return a
    // SpritePtr, not the NodePtr a builder gives.
    auto build = [&]() -> NodePtr {
        SpritePtr sprite = createIcon(icon);
        if (sprite) {
            sprite->setName("frame");
        }
        return sprite;
    };
    return UIParts::createButton(build, std::move(onTap));
}

// With two lines the title does not wrap; a long title or subtitle is narrowed to the text width.
MenuItemSpritePtr UIUtil::createSubTextButton(const std::string& title, const std::string& subText,
                                              int style, const Size& size, Callback onTap)
{
    return createTextButton(style, true, size, {{title, 40, "title"}, {subText, 20, "sub"}},
                            std::move(onTap));
}

MenuItemSpritePtr UIUtil::createSubTextButtonDetail(const std::string& title,
                                                    const std::string& subText,
                                                    const std::string& detail, int style,
                                                    const Size& size, Callback onTap)
{
    return createTextButton(style, true, size,
                            {{title, 40, "title"}, {subText, 20, "sub"}, {detail, 20, "detail"}},
                            std::move(onTap));
}

MenuItemSpritePtr UIUtil::createSkillUpButton(const std::string& text, int cost, const Size& size,
                                              Callback onTap)
{
    char sp[24];
    // A negative cost stands for no price and shows a dash; zero is a real cost and shows "SP 0".
    if (cost < 0) {
        std::snprintf(sp, sizeof sp, "SP -");
    } else {
        std::snprintf(sp, sizeof sp, "SP %d", cost);
    }
    return createTextButton(8, false, size, {{text, 30, "title"}, {sp, 20, "sub"}},
                            std::move(onTap));
}

// A null item gives an empty menu, not null, so a creator's result can be passed straight in.
MenuPtr UIUtil::createMenu(const MenuItemPtr& item)
{
    MenuPtr menu = Menu::create();
    if (item) {
        menu->addChild(item);
    }
    return menu;
}
