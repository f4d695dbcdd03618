#include "game/screens/hero/HeroScrollView.h"

#include "game/rules/characters/CharacterDataStore.h"
#include "game/ui/MultiLineLabelBox.h"
#include "game/ui/UIParts.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kHelpFont = 16.0f;
constexpr float kHelpMargin = 8.0f;

// The second line of a button: level and HP, or the class's help text.
std::string secondLine(const DataModelPtr& record, bool classMode)
{
    if (classMode) {
        // A class without an entry gives an empty help text, and the button is still made.
        const auto* info = CharacterDataStore::getClassInfo(record->getString("class"));
        return info ? UIParts::textOrSelf(info->help) : std::string();
    }
    char text[64];
    std::snprintf(text, sizeof text, "Lv.%d HP %d", record->getInt("level"),
                  CharacterDataStore::getMaxHP(record));
    return text;
}

MenuItemSpritePtr createButton(const DataModelPtr& record, const Size& size, bool classMode,
                               std::function<void()> onTap)
{
    DataModelPtr shown = record;
    // The class name is written to a clone, so the record passed to onSelect keeps its own name.
    if (classMode) {
        // A class button shows the class's name where a hero shows its own.
        shown = record->clone();
        shown->setString(CharacterDataStore::getClassName(record->getString("class")), "name");
    }
    if (!classMode) {
        UIUtil::HeroButtonParts parts =
            UIUtil::createHeroButtonParts(shown, size, secondLine(record, classMode));
        return MenuItemSprite::create(parts.normal, parts.selected,
                                      [onTap](MenuItem*) { onTap(); });
    }
    // A class's help is a sentence or two: it wraps under the name instead of one line
    // shrunk out of reading.
    UIUtil::HeroButtonParts parts = UIUtil::createHeroButtonParts(shown, size, " ");
    // Each look gets a help label of its own, since a node can have only one parent.
    for (const NodePtr& look : {parts.normal, parts.selected}) {
        auto help = MultiLineLabelBox::create({secondLine(record, true)}, {Color3B(220, 220, 220)},
                                              kHelpFont, size.width - 2 * kHelpMargin);
        float helpHeight = help->getContentSize().height;
        help->setPosition(Vec2(size.width / 2, kHelpMargin + helpHeight / 2));
        look->addChild(help, 3, "help");
        // The name moves up by the height of the wrapped text. A help text 60 units tall is
        // centred at 8 + 30 = 38 and puts the name at 16 + 60 = 76, so the two do not collide
        // however many lines the help takes.
        if (NodePtr name = look->getChildByName("name")) {
            name->setPositionY(2 * kHelpMargin + helpHeight);
        }
    }
    return MenuItemSprite::create(parts.normal, parts.selected, [onTap](MenuItem*) { onTap(); });
}

// A class card holds, top down, the class's look, its name and its help. The help wraps to
// more lines where the window's font is relatively large, so the cards grow to the tallest
// help instead of the look and name being drawn over it.
float classCardHeight(const std::vector<DataModelPtr>& list, float width, float least)
{
    constexpr float kLookHeight = 32 * 1.7f; // a hero chip as the card draws it
    constexpr float kNameHeight = 24;
    float tallest = 0;
    for (const DataModelPtr& record : list) {
        if (!record) {
            continue;
        }
        auto help = MultiLineLabelBox::create({secondLine(record, true)}, {Color3B::white()},
                                              kHelpFont, width - 2 * kHelpMargin);
        tallest = std::max(tallest, help->getContentSize().height);
    }
    return std::max(least, 4 * kHelpMargin + tallest + kNameHeight + kLookHeight);
}

} // namespace

std::shared_ptr<ScrollView>
HeroScrollView::create(const std::vector<DataModelPtr>& list, const Size& size, bool classMode,
                       std::function<void(const DataModelPtr&)> onSelect)
{
    float scale = UiServices::geometry().getContentsScale();
    Size button(kButtonWidth * scale, (classMode ? kClassButtonHeight : kButtonHeight) * scale);
    if (classMode) {
        button.height = classCardHeight(list, button.width, button.height);
    }
    float rowHeight = button.height + kRowGap;
    int rows = static_cast<int>((list.size() + kColumns - 1) / kColumns);
    float innerHeight = std::max(size.height, rows * rowHeight);

    auto view = ScrollView::create(size);
    view->setDirection(ScrollView::Direction::Vertical);
    NodePtr container = Node::create();
    container->setContentSize(Size(size.width, innerHeight));
    MenuPtr menu = Menu::create();
    menu->setPosition(Vec2(0, 0));
    container->addChild(menu);
    float columnWidth = size.width / kColumns;
    for (size_t i = 0; i < list.size(); ++i) {
        const DataModelPtr& record = list[i];
        if (!record) {
            continue;
        }
        int row = static_cast<int>(i) / kColumns;
        int column = static_cast<int>(i) % kColumns;
        MenuItemSpritePtr item = createButton(record, button, classMode, [onSelect, record] {
            if (onSelect) {
                onSelect(record);
            }
        });
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(
            Vec2(columnWidth * (column + 0.5f), innerHeight - rowHeight * row - rowHeight / 2));
        item->setName(kButtonPrefix + std::to_string(i));
        menu->addChild(item);
    }
    view->setContainer(container);
    view->setInnerSize(container->getContentSize());
    view->scrollToTop();
    return view;
}
