// Panels, the drop pop-up, the help button (long press and hover), list buttons in a scroll
// view, the radial progress, the tree helpers and the effect players' bad ids.
#include "game/ui/CircleProgressView.h"
#include "game/ui/MenuItemSpriteHelp.h"
#include "game/ui/NodeUtility.h"
#include "game/ui/ScrollViewButton.h"
#include "game/ui/UIUtil.h"

#include "engine/render/LayerColor.h"
#include "tests/ui/WidgetFixture.h"

namespace {

using PanelTest = WidgetTest;
using HelpButtonTest = WidgetTest;
using ListButtonTest = WidgetTest;

// A missing node, a node that is not a label and an empty label all give "". A comparison with
// real text then fails normally where a direct call on a null label would crash.
std::string labelText(const NodePtr& node)
{
    auto label = std::dynamic_pointer_cast<Label>(node);
    return label ? label->getString() : "";
}

// Level 5 is repeated in the label texts expected below, so both have to change together.
DataModelPtr makeHero()
{
    DataModelPtr hero = CharacterDataStore::createClass("paladin", 5);
    return hero;
}

TEST_F(PanelTest, ItemPanelShowsNameLevelAndEffects)
{
    EXPECT_EQ(UIUtil::getItemPanelSize(), Size(640, 170));
    DataModelPtr item = makeItem(3, 0);
    int taps = 0;
    // The callback holds a reference to the local counter, so it may only run while this test
    // does.
    NodePtr panel = UIUtil::createItemPanel(item, [&taps](MenuItem*) { ++taps; });
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), UIUtil::getItemPanelSize());
    EXPECT_EQ(labelText(panel->getChildByName("name")), UIUtil::getItemName(item));
    EXPECT_EQ(panel->getChildByName("name")->getColor(), UIUtil::getColor(3));
    // rfind with position 0 finds the text only at the very start, so this checks the prefix and
    // leaves the level itself open.
    EXPECT_EQ(labelText(panel->getChildByName("req")).rfind("Req. Lv ", 0), 0u);
    EXPECT_EQ(labelText(panel->getChildByName("effect0")),
              ItemDataStore::getMainEffectString(item));
    EXPECT_NE(UIUtil::getItemName(item).find(" None"), 0u);
    EXPECT_EQ(UIUtil::getItemName(item).find("None"), std::string::npos) << "a real name";
    panel->setPosition(Vec2(320, 500));
    scene->addChild(panel);
    step();
    // This search goes through the whole tree, while the labels above are asked for on the panel
    // itself. The button need not be a direct child.
    NodePtr button = NodeUtility::getChildByName(panel, "button");
    ASSERT_NE(button, nullptr);
    tap(centreOf(*button));
    EXPECT_EQ(taps, 1);

    // No record, a record of wrong kinds, no button: still a panel.
    EXPECT_NE(UIUtil::createItemPanel(nullptr, nullptr), nullptr);
    // Every field has a wrong kind: a number as the name, an array as the rarity and a text as the
    // main effect.
    NodePtr odd = UIUtil::createItemPanel(
        DataModel::createWithJson(R"({"name": 12, "rarity": [], "mainEffect": "?"})"), nullptr);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(NodeUtility::getChildByName(odd, "button"), nullptr);
}

TEST_F(PanelTest, HeroPartsPanelAndEmptySlot)
{
    DataModelPtr hero = makeHero();
    ASSERT_NE(hero, nullptr);
    // A button needs two pictures of the same content. The selected one has its frame tinted grey,
    // which is how a press shows.
    UIUtil::HeroButtonParts parts = UIUtil::createHeroButtonParts(hero, Size(190, 160));
    ASSERT_NE(parts.normal, nullptr);
    ASSERT_NE(parts.selected, nullptr);
    EXPECT_NE(parts.normal->getChildByName("chip"), nullptr);
    EXPECT_EQ(labelText(parts.normal->getChildByName("second")),
              "Lv.5 HP " + std::to_string(CharacterDataStore::getMaxHP(hero)));
    EXPECT_EQ(parts.selected->getChildByName("frame")->getColor(), Color3B(150, 150, 150));
    // A null hero is an empty slot and not an error: the parts are still built, with "Empty" as
    // the name.
    UIUtil::HeroButtonParts empty = UIUtil::createHeroButtonParts(nullptr, Size(190, 160));
    EXPECT_EQ(labelText(empty.normal->getChildByName("name")), "Empty");
    // The value comes first and the key second. The hero keeps this mark for the rest of the test,
    // so the panel and the small button below are built for an ally too.
    hero->setInt(1, "NPC");
    EXPECT_EQ(
        labelText(
            UIUtil::createHeroButtonParts(hero, Size(190, 160)).normal->getChildByName("helper")),
        "Ally");

    int details = 0;
    NodePtr info =
        UIUtil::createHeroInfoPanel(hero, Size(600, 220), [&details](MenuItem*) { ++details; });
    // The expected numbers come from CharacterDataStore, so the test checks the layout of the text
    // and stays valid when the balance of the class changes.
    EXPECT_EQ(labelText(info->getChildByName("attack")),
              "ATK " + std::to_string(CharacterDataStore::getAttack(hero)) + "  DEF " +
                  std::to_string(CharacterDataStore::getArmor(hero)));
    EXPECT_EQ(labelText(info->getChildByName("speed")).rfind("SPD ", 0), 0u);
    info->setPosition(Vec2(320, 500));
    scene->addChild(info);
    step();
    tap(centreOf(*NodeUtility::getChildByName(info, "detail")));
    EXPECT_EQ(details, 1);
    // Neither a missing hero nor a missing callback prevents a button from being made.
    EXPECT_NE(UIUtil::createHeroMenuButton(nullptr, Size(190, 160), nullptr), nullptr);
    EXPECT_NE(UIUtil::createHeroMenuButtonS(hero, Size(120, 120), nullptr), nullptr);
}

TEST_F(PanelTest, SkillIconAndButtons)
{
    DataModelPtr skill = DataModel::createWithJson(
        R"({"id": "x", "name": "no_such_skill_name", "level": 3, "type": 0})");
    NodePtr icon = UIUtil::createSkillIcon(skill, 100);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(labelText(icon->getChildByName("level")), "LV.3");
    EXPECT_NE(icon->getChildByName("picture"), nullptr);
    // With 1 as the third argument the level label is left out, although the record has a level.
    EXPECT_EQ(UIUtil::createSkillIcon(skill, 100, 1)->getChildByName("level"), nullptr);
    NodePtr empty = UIUtil::createSkillIcon(nullptr, 100);
    EXPECT_EQ(empty->getChildByName("level"), nullptr);
    EXPECT_NE(empty->getChildByName("picture"), nullptr) << "the sk_empty icon";
    EXPECT_NE(UIUtil::createSkillPanelButton(skill, Size(300, 100), nullptr), nullptr);
    MenuItemSpritePtr menuButton = UIUtil::createSkillMenuButton(skill, 100, nullptr);
    ASSERT_NE(menuButton, nullptr);
    // The long name fits the icon's width: drawn in a font for a smaller size, then narrowed
    // no more than to 0.77.
    NodePtr name = menuButton->getNormalImage()->getChildByName("name");
    // Half a unit above the icon's width of 100 is allowed for rounding. The bounding box includes
    // the scale, so this is the width after narrowing.
    EXPECT_LE(name->getBoundingBox().size.width, 100.5f);
    EXPECT_GE(name->getScaleX(), 0.77f);
    // The changed record does not reach the button already made, so a second one is built and its
    // label fetched again.
    skill->setString("sk_zeel", "name");
    name = UIUtil::createSkillMenuButton(skill, 100, nullptr)
               ->getNormalImage()
               ->getChildByName("name");
    EXPECT_LE(name->getBoundingBox().size.width, 100.5f);
    EXPECT_GE(name->getScaleX(), 0.77f);
}

// The pop-up lives for 0.2 + 1 + 0.8 = 2 seconds. At 60 frames a second the steps below add up to
// 6, 15, 70, 119 and 131 frames, which is 0.1, 0.25, 1.17, 1.98 and 2.18 seconds.
TEST_F(PanelTest, DropInfoFadesInStaysFadesOutAndGoes)
{
    DataModelPtr item = makeItem(2);
    // Marks the item as sold on pick-up, which adds the price line. Once it is set back to 0
    // further down, the label is not created at all.
    item->setInt(1, "is_auto_sell");
    NodePtr info = UIUtil::addDropInfo(item, scene, Vec2(320, 600));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getChildByName("name")->getColor(), UIUtil::getColor(2));
    EXPECT_EQ(labelText(info->getChildByName("price")),
              "+" + std::to_string(ItemDataStore::getSellPrice(item)) + "G");
    EXPECT_EQ(info->getChildByName("price")->getPosition().y, -24);
    step(6);
    // Half of the fade-in has passed, so the opacity is near 128. The wide range leaves room for a
    // frame more or less.
    EXPECT_GT(info->getOpacity(), 60);
    EXPECT_LT(info->getOpacity(), 200) << "fading in over 0.2 s";
    step(9);
    EXPECT_EQ(info->getOpacity(), 255);
    step(55);
    EXPECT_EQ(info->getOpacity(), 255) << "stays a second (1.17 s in)";
    step(49);
    EXPECT_LT(info->getOpacity(), 20) << "faded out over 0.8 s (1.98 s in)";
    step(12);
    // The local pointer keeps the node alive after its removal, so its parent can still be asked
    // for.
    EXPECT_EQ(info->getParent(), nullptr) << "removed";
    item->setInt(0, "is_auto_sell");
    EXPECT_EQ(UIUtil::addDropInfo(item, scene, Vec2())->getChildByName("price"), nullptr);
    EXPECT_EQ(UIUtil::addDropInfo(nullptr, scene, Vec2()), nullptr);
    EXPECT_EQ(UIUtil::addDropInfo(item, nullptr, Vec2()), nullptr);
}

struct HelpFixture
{
    MenuItemSpriteHelpPtr button;
    int presses = 0;
};

// The callback counts into the caller's variable, which must outlive the button. The button is put
// into a menu in the scene, so the returned pointer is only needed for looking at it.
MenuItemSpriteHelpPtr makeHelpButton(const ScenePtr& scene, int& presses)
{
    auto normal = LayerColor::create(Color4B(200, 0, 0, 255), 100, 100);
    auto popup = LayerColor::create(Color4B(0, 0, 200, 255), 200, 80);
    MenuItemSpriteHelpPtr button = MenuItemSpriteHelp::create(normal, nullptr, nullptr, popup,
                                                              [&presses](MenuItem*) { ++presses; });
    button->setPosition(Vec2(320, 400));
    scene->addChild(UIUtil::createMenu(button));
    return button;
}

TEST_F(HelpButtonTest, ShortTapFiresLongPressShowsHelpInstead)
{
    int presses = 0;
    MenuItemSpriteHelpPtr button = makeHelpButton(scene, presses);
    step();
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    const Vec2 on = centreOf(*button);
    touches.touchBegan(0, on);
    // Ten frames are a sixth of a second, too short for the help. The 30 frames of the second
    // press reach the half second at which it opens.
    step(10);
    EXPECT_FALSE(button->isPopupShown());
    touches.touchEnded(0, on);
    EXPECT_EQ(presses, 1);

    touches.touchBegan(0, on);
    step(30);
    EXPECT_TRUE(button->isPopupShown()) << "held for half a second";
    // Both boxes are taken in world coordinates, which makes them comparable whatever node each
    // picture hangs on. Y grows upwards, so the help's lower edge must lie above the button's
    // upper edge.
    EXPECT_GT(button->getPopupImage()->getWorldBoundingBox().getMinY(),
              button->getWorldBoundingBox().getMaxY())
        << "above the button";
    touches.touchEnded(0, on);
    EXPECT_EQ(presses, 1) << "a press that showed help does not fire";
    EXPECT_FALSE(button->isPopupShown());
    // The suppressed press must not leave a mark behind: the next short tap fires again.
    tap(on);
    EXPECT_EQ(presses, 2);
}

TEST_F(HelpButtonTest, HoverShowsHelpUntilThePointerLeavesOrADialogCovers)
{
    int presses = 0;
    MenuItemSpriteHelpPtr button = makeHelpButton(scene, presses);
    step();
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    touches.mouseHover(centreOf(*button));
    // No step is needed between the hover and the check, because the help opens and closes within
    // the call.
    EXPECT_TRUE(button->isPopupShown());
    touches.mouseHover(Vec2(20, 20));
    EXPECT_FALSE(button->isPopupShown());
    // A layer that swallows touches above it (a dialog) hides the help.
    auto dialog = LayerColor::create(Color4B(0, 0, 0, 100));
    auto listener = std::make_shared<TouchListener>();
    // Returning true claims the touch. The listener is tied to the dialog node, so its place in
    // the scene decides what it covers.
    listener->onBegan = [](const Touch&) { return true; };
    touches.addListener(dialog.get(), listener);
    // Order 10 puts the dialog above the menu. The same point that opened the help before must now
    // do nothing.
    scene->addChild(dialog, 10);
    step();
    touches.mouseHover(centreOf(*button));
    EXPECT_FALSE(button->isPopupShown());
    // Hovering is not pressing: the callback has not run at any point.
    EXPECT_EQ(presses, 0);
}

TEST_F(ListButtonTest, TapFiresDragScrolls)
{
    int presses = 0;
    std::vector<NodePtr> rows;
    std::vector<ScrollViewButtonPtr> buttons;
    // Eight rows of 100 make 800 units of content in a view 300 high, so there is something to
    // scroll.
    for (int i = 0; i < 8; ++i) {
        // Each row adds a different amount, 1 for the first, 11 for the second, 21 for the third.
        // A total of 1 therefore proves one press and that it was the top row's.
        ScrollViewButtonPtr button = ScrollViewButton::createTesselButton(
            16, Size(400, 100), [&presses, i](MenuItem*) { presses += 1 + i * 10; });
        ASSERT_NE(button, nullptr);
        button->addContent(UIUtil::createTextWindow("Row", 17, 20, Color3B::white()));
        buttons.push_back(button);
        rows.push_back(UIUtil::createMenu(button));
    }
    // The menus have no size: lay out the buttons, the menus hold them.
    std::vector<NodePtr> items(buttons.begin(), buttons.end());
    // A node has one parent at a time and addAllChildren passes over nodes that already have one.
    // The buttons must leave their menus before the scroll view can take them; the vector keeps
    // them alive meanwhile.
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->removeAllChildren();
    }
    auto view = NodeUtility::createScrollView(Size(500, 300), items);
    ASSERT_NE(view, nullptr);
    // Give the buttons a menu inside the container.
    MenuPtr menu = Menu::create();
    // The buttons go from the container into one shared menu, which itself sits in the container
    // and so scrolls with it. Each has to be detached before it is added again.
    for (const ScrollViewButtonPtr& b : buttons) {
        b->removeFromParent(false);
        menu->addChild(b);
    }
    view->getContainer()->addChild(menu);
    view->setPosition(Vec2(70, 400));
    scene->addChild(view);
    step();
    tap(centreOf(*buttons[0]));
    EXPECT_EQ(presses, 1) << "the top row, shown at the top";
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    const Vec2 on = centreOf(*buttons[0]);
    // The touch starts on the same row that a tap has just fired, so the unchanged count comes
    // from the movement and not from a miss. Two moves of 40 make a drag of 80.
    touches.touchBegan(0, on);
    touches.touchMoved(0, on + Vec2(0, 40));
    touches.touchMoved(0, on + Vec2(0, 80));
    touches.touchEnded(0, on + Vec2(0, 80));
    EXPECT_EQ(presses, 1) << "a drag does not fire";
    EXPECT_EQ(ScrollViewButton::createTesselButton(200, Size(10, 10), nullptr) != nullptr, true)
        << "a missing style still gives a framed button";
    EXPECT_NE(ScrollViewButton::createTransparentButton(Size(50, 50)), nullptr);
    // A button without width could not be touched and is refused, while 50 x 50 is accepted.
    EXPECT_EQ(ScrollViewButton::createTransparentButton(Size(0, 50)), nullptr);
}

TEST_F(PanelTest, CircleProgressCoversItsParent)
{
    // The view takes its size from the parent, so a missing parent and one without a size both
    // give null.
    EXPECT_EQ(CircleProgressView::create(nullptr), nullptr);
    EXPECT_EQ(CircleProgressView::create(Node::create()), nullptr) << "no size";
    auto button = LayerColor::create(Color4B(255, 255, 255, 255), 110, 110);
    CircleProgressViewPtr view = CircleProgressView::create(button);
    ASSERT_NE(view, nullptr);
    // create has already attached the view to the button; adding it again is not needed.
    EXPECT_EQ(view->getParent(), button.get());
    EXPECT_EQ(view->getChildByName("prog"), view->getProgress());
    EXPECT_EQ(view->getProgress()->getContentSize(), Size(110, 110));
    // Values above the range are cut to 100, so 140 reads back as 100.
    view->setProgressPercentage(140);
    EXPECT_FLOAT_EQ(view->getProgressPercentage(), 100);
    view->setReverseDirection(true);
    EXPECT_TRUE(view->getProgress()->isReverseDirection());
    view->setProgressColor(Color3B(10, 20, 30));
    EXPECT_EQ(view->getProgress()->getColor(), Color3B(10, 20, 30));
}

TEST(NodeUtilityTest, SearchesAndLayouts)
{
    NodePtr root = Node::create();
    root->setName("root");
    NodePtr a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    a->setName("a");
    b->setName("x");
    c->setName("x");
    d->setName("d");
    // The tree is root with a and c, where a holds b and c holds d. Both b and c are named "x",
    // and c is nearer to the root, so finding b shows that a branch is searched to its end before
    // the next one starts.
    root->addChild(a);
    a->addChild(b);
    root->addChild(c);
    c->addChild(d);
    // The node the search starts from counts as a match too.
    EXPECT_EQ(NodeUtility::getChildByName(root, "root"), root);
    EXPECT_EQ(NodeUtility::getChildByName(root, "x"), b) << "depth first";
    EXPECT_EQ(NodeUtility::getChildByName(root, "d"), d);
    EXPECT_EQ(NodeUtility::getChildByName(root, "none"), nullptr);
    EXPECT_EQ(NodeUtility::getChildByName(nullptr, "x"), nullptr);
    EXPECT_EQ(NodeUtility::getAllChildren(root, false), (std::vector<NodePtr>{a, c}));
    // Parents come before their children and branches stay together, the same order the search by
    // name uses.
    EXPECT_EQ(NodeUtility::getAllChildren(root, true), (std::vector<NodePtr>{a, b, c, d}));
    NodePtr other = Node::create();
    NodePtr loose = Node::create();
    // Of the three only the loose node is added: null is skipped and a is not taken away from
    // root.
    NodeUtility::addAllChildren(other, {loose, nullptr, a});
    EXPECT_EQ(other->getChildren().size(), 1u) << "a still belongs to root";

    // The width is split into equal slots and the centre of one is returned. Three slots in 600
    // are 200 wide, so index 0 gives 100 and index 2 gives 500, or 520 with the offset of 20. A
    // count of 0 gives the middle, 300.
    EXPECT_FLOAT_EQ(NodeUtility::getOrderPos(3, 0, 600), 100);
    EXPECT_FLOAT_EQ(NodeUtility::getOrderPos(3, 2, 600, 20), 520);
    EXPECT_FLOAT_EQ(NodeUtility::getOrderPos(0, 0, 600), 300);
    // The first number is the index, the second the number of columns, and rows run down from the
    // top left corner. Index 4 in three columns is column 1, row 1: x = 100 + 50, y = 500 - 50 -
    // 25 = 425. Zero columns count as one, so index 2 lands in row 2 at y = 375.
    EXPECT_EQ(NodeUtility::getBoxLayoutPos(4, 3, Size(100, 50), Vec2(0, 500)), Vec2(150, 425));
    EXPECT_EQ(NodeUtility::getBoxLayoutPos(2, 0, Size(100, 50), Vec2(0, 500)), Vec2(50, 375));
    MenuItemSpritePtr button = NodeUtility::createButton(loose, 7);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 7);
    EXPECT_EQ(NodeUtility::createButton(nullptr, 1), nullptr);
}

TEST_F(PanelTest, EffectsOfUnknownIdsPlayNothing)
{
    for (int id : {-1, 59, 1000}) {
        EXPECT_EQ(UIUtil::addEffect(id, scene, Vec2(), 1), nullptr) << id;
        EXPECT_EQ(UIUtil::addRepeatEffect(id, scene, Vec2(), 1, 1), nullptr) << id;
        // Nothing is returned to compare here; the call only has to come back without crashing for
        // an unknown id.
        UIUtil::preloadEffect(id);
    }
    EXPECT_EQ(UIUtil::addEffect(0, nullptr, Vec2(), 1), nullptr);
    // Id 0 is a valid effect, so the null just above is due to the missing parent alone.
    SpritePtr once = UIUtil::addEffect(0, scene, Vec2(320, 500), 1);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->getParent(), scene.get());
    // Two seconds are enough for the effect to play through once and remove itself from the scene.
    step(120);
    EXPECT_EQ(once->getParent(), nullptr) << "removed after its frames";
}

} // namespace
