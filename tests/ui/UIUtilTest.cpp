// Icons, item icons, the coin label, buttons pressed by a finger, the progress overlay and the
// gauge colours, over the game's real resources.
#include "game/ui/UIUtil.h"

#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "game/app/GameDirector.h"
#include "game/ui/GaugeView.h"
#include "game/ui/TesselAssetsFactory.h"
#include "tests/ui/WidgetFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using IconTest = WidgetTest;
using ButtonTest = WidgetTest;
using OverlayTest = WidgetTest;

// Builds widgets through UIUtil over the real master data and checks them as a player would meet
// them: by named children, by colours and sizes, and by taps sent through the touch dispatcher.
// The widget tests share the scene and master_ that the fixture prepares, and several change them,
// so order within a test matters: a widget joins the scene before it is tapped. labelText reads a
// child as text and gives an empty string for a missing node or one that is not a label. The gauge
// and colour tests at the end run without the fixture.
std::string labelText(const NodePtr& node)
{
    auto label = std::dynamic_pointer_cast<Label>(node);
    return label ? label->getString() : "";
}

// The search resumes one byte after each match, so overlapping matches count too: "aa" is found
// twice in "aaa". For the star, several bytes long in UTF-8, this is still exact, because no match
// can begin inside a character. The part must not be empty, since an empty one matches at every
// position.
int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(IconTest, IconsByTypeAndBadNames)
{
    SpritePtr coin = UIUtil::createIcon("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->getTexture()->isAliased());
    // The records go into the live master data that the fixture gave to the game context, value
    // first and key second. That is why createIcon can find them by name below.
    master_->getData("Resources.icon")
        ->setData(DataModel::createWithJson(
                      R"({"type": 1, "file": "icon_coin.png", "x": 0, "y": 0, "w": 4, "h": 4})"),
                  "cut");
    // Same picture as "cut", but the region is 4000 wide; it must give no icon instead of a
    // clipped one.
    master_->getData("Resources.icon")
        ->setData(DataModel::createWithJson(
                      R"({"type": 1, "file": "icon_coin.png", "x": 0, "y": 0, "w": 4000, "h": 4})"),
                  "huge");
    master_->getData("Resources.icon")
        ->setData(DataModel::createWithJson(R"({"type": 3, "file": "icon_coin.png"})"), "odd");
    master_->getData("Resources.icon")
        ->setData(DataModel::createWithJson(R"({"type": 2, "file": "nowhere.png"})"), "lost");
    // A plain string where a record is expected.
    master_->getData("Resources.icon")->setString("text", "flat");
    SpritePtr cut = UIUtil::createIcon("cut");
    ASSERT_NE(cut, nullptr);
    // The icon takes the size of the cut region, 4 by 4, not that of the whole picture.
    EXPECT_EQ(cut->getContentSize(), Size(4, 4));
    // The last name is a dotted path, which would lead into the coin record to a plain value
    // instead of to an icon record.
    for (const char* name : {"huge", "odd", "lost", "flat", "no_such_icon", "", "coin.type"}) {
        EXPECT_EQ(UIUtil::createIcon(name), nullptr) << name;
    }
}

TEST_F(IconTest, ItemIconShowsFrameStarsAndTiersByRarity)
{
    for (int rarity = 0; rarity <= 3; ++rarity) {
        SCOPED_TRACE(rarity);
        DataModelPtr item = makeItem(rarity);
        ASSERT_NE(item, nullptr);
        NodePtr icon = UIUtil::createItemIcon(item, 120);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getContentSize(), Size(120, 120));
        auto frame = std::dynamic_pointer_cast<NineSliceSprite>(icon->getChildByName("frame"));
        ASSERT_NE(frame, nullptr);
        // Window style by rarity: 0 uses 11, 1 uses 8, 2 uses 9 and 3 uses 3. The numbers follow
        // no formula, so a further rarity needs its own entry here.
        const int styles[] = {11, 8, 9, 3};
        EXPECT_EQ(frame->getTexture(), TextureCache::getInstance().getTexture(
                                           TesselAssetsFactory::getImagePath48(styles[rarity])));
        EXPECT_EQ(countOf(labelText(icon->getChildByName("stars")), "★"), rarity + 1);
        EXPECT_EQ(labelText(icon->getChildByName("main")),
                  ItemDataStore::getMainEffectString(item));
        EXPECT_NE(icon->getChildByName("picture"), nullptr);
        // The extra effects depend on how the item was made, so the expected tiers are read back
        // from the item rather than written down.
        const std::vector<int> tiers = ItemDataStore::getExtraTierList(item);
        for (size_t i = 0; i < tiers.size(); ++i) {
            auto square = icon->getChildByName("tier" + std::to_string(i));
            ASSERT_NE(square, nullptr);
            // Tier 4 alone is green; other tiers share one light grey.
            EXPECT_EQ(square->getColor(),
                      tiers[i] == 4 ? Color3B(50, 255, 50) : Color3B(230, 230, 230));
            // Squares run downwards in steps of 18 below the top 40 units. At size 120 the first
            // has y = 120 - 40 - 14 = 66 and the second 48.
            EXPECT_FLOAT_EQ(square->getPosition().y + 14, 120 - 40 - 18 * float(i));
        }
        // The name after the last tier must be missing, which proves there are no more squares
        // than tiers.
        EXPECT_EQ(icon->getChildByName("tier" + std::to_string(tiers.size())), nullptr);
    }
}

TEST_F(IconTest, ItemIconOfBrokenRecordsShowsAFrame)
{
    // Default size: a fifth of the main content width less 6.
    NodePtr none = UIUtil::createItemIcon(nullptr, 0);
    ASSERT_NE(none, nullptr);
    // Size 0 asks for the default, here 640 / 5 - 6 = 122.
    EXPECT_EQ(none->getContentSize(), Size(640.0f / 5 - 6, 640.0f / 5 - 6));
    EXPECT_NE(none->getChildByName("frame"), nullptr);

    // Every field has the wrong type. The icon must still be built, with the unreadable rarity
    // shown as rarity 0 and its single star.
    DataModelPtr wrong = DataModel::createWithJson(
        R"({"rarity": "legend", "type": [1], "image": 5, "mainEffect": "x", "ex1": {}})");
    NodePtr icon = UIUtil::createItemIcon(wrong, 100);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(countOf(labelText(icon->getChildByName("stars")), "★"), 1);
    // Rarity 9 lies beyond the highest, 3, and also falls back to one star rather than ten.
    DataModelPtr far = DataModel::createWithJson(R"({"rarity": 9})");
    EXPECT_EQ(countOf(labelText(UIUtil::createItemIcon(far, 100)->getChildByName("stars")), "★"),
              1);

    // An empty slot is a record of its own kind: it shows the slot's name and carries no stars.
    DataModelPtr slot = ItemDataStore::createEmptySlotItem(2);
    NodePtr empty = UIUtil::createItemIcon(slot, 100);
    EXPECT_EQ(labelText(empty->getChildByName("slot")), "Helm");
    EXPECT_EQ(empty->getChildByName("stars"), nullptr);
}

TEST_F(IconTest, CoinLabelIsIconThenCommaNumberCentred)
{
    for (int kind : {0, 1}) {
        NodePtr node = UIUtil::createCoinLabel(24, 1234567, kind);
        ASSERT_NE(node, nullptr);
        auto label = std::dynamic_pointer_cast<Label>(node->getChildByName("amount"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "1,234,567");
        auto icon = std::dynamic_pointer_cast<Sprite>(node->getChildByName("icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTexture(), UIUtil::createIcon(kind == 1 ? "dia" : "coin")->getTexture());
        // Both boxes are in the coordinates of the parent node, so they can be compared with each
        // other and with its origin.
        const Rect iconBox = icon->getBoundingBox();
        const Rect labelBox = label->getBoundingBox();
        EXPECT_NEAR(iconBox.size.height, labelBox.size.height, 0.01);
        EXPECT_NEAR(iconBox.getMaxX(), labelBox.getMinX(), 0.01) << "the number follows the icon";
        // The outer edges lie equally far from zero. An icon 20 wide and a number 60 wide would
        // span -40 to -20 and -20 to 40, a content width of 80.
        EXPECT_NEAR(iconBox.getMinX(), -labelBox.getMaxX(), 0.01) << "centred on the origin";
        EXPECT_NEAR(node->getContentSize().width, iconBox.size.width + labelBox.size.width, 0.01);
    }
}

TEST_F(ButtonTest, ButtonsFireOnceWhenTappedAndNotWhenDisabled)
{
    int taps = 0;
    // The callback holds taps by reference, so the counter has to outlive every button that
    // carries it.
    UIUtil::Callback count = [&taps](MenuItem*) { ++taps; };
    // The trace below prints only an index into this list: 0 is the "OK" button and 11 the item
    // button.
    std::vector<MenuItemSpritePtr> buttons = {
        UIUtil::createDialogButton("OK", 1, count),
        UIUtil::createDialogButton("No", 0, count),
        UIUtil::createWindowButton("Go", Size(200, 90), 30, 94, count),
        UIUtil::createWindowButton48("Go", Size(186, 60), 24, 52, count),
        UIUtil::createWindowButtonWithType(4, count),
        UIUtil::createSettingTextButton("BGM", "Music volume", Size(380, 130), count),
        UIUtil::createRiftButton(12, Size(200, 90), count),
        UIUtil::createIconButton("hatena", count),
        UIUtil::createSubTextButton("Shop", " ", 3, Size(400, 120), count),
        UIUtil::createSubTextButtonDetail("Shop", "two", "three", 3, Size(400, 150), count),
        UIUtil::createSkillUpButton("Level Up", 3, Size(220, 80), count),
        UIUtil::createItemMenuButton(makeItem(2), 110, count),
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(buttons[i], nullptr);
        MenuPtr menu = UIUtil::createMenu(buttons[i]);
        buttons[i]->setPosition(Vec2(320, 500));
        scene->addChild(menu);
        step();
        // Each button starts again from zero, so a failure of one does not carry over to the next.
        taps = 0;
        tap(centreOf(*buttons[i]));
        EXPECT_EQ(taps, 1);
        // One full width to the right of the position: for a button 200 wide that is x = 520,
        // outside its area.
        tap(Vec2(320, 500) + Vec2(buttons[i]->getContentSize().width, 0));
        EXPECT_EQ(taps, 1) << "beside the button";
        buttons[i]->setEnabled(false);
        tap(centreOf(*buttons[i]));
        EXPECT_EQ(taps, 1) << "disabled";
        // All buttons use the same spot, so the old menu has to go before the next one is tapped
        // there.
        menu->removeFromParent();
    }
}

TEST_F(ButtonTest, FixedTypesAndTexts)
{
    // Types run from 0 to 5, and the numbers just outside on both sides give no button.
    EXPECT_EQ(UIUtil::createWindowButtonWithType(-1, nullptr), nullptr);
    EXPECT_EQ(UIUtil::createWindowButtonWithType(6, nullptr), nullptr);
    EXPECT_EQ(UIUtil::createIconButton("no_such_icon", nullptr), nullptr);
    struct Case
    {
        int type;
        const char* text;
    } cases[] = {{0, "Pause"}, {1, "Resume"}, {2, "Retreat"},
                 {3, "Back"},  {4, "OK"},     {5, "Retreat"}};
    for (const Case& c : cases) {
        MenuItemSpritePtr button = UIUtil::createWindowButtonWithType(c.type, nullptr);
        ASSERT_NE(button, nullptr);
        // The text sits on the image shown while the button is not pressed, under the child name
        // "title".
        EXPECT_EQ(labelText(button->getNormalImage()->getChildByName("title")), c.text);
    }
    auto sp = [](int cost) {
        MenuItemSpritePtr button = UIUtil::createSkillUpButton("Up", cost, Size(200, 80), nullptr);
        return labelText(button->getNormalImage()->getChildByName("sub"));
    };
    EXPECT_EQ(sp(3), "SP 3");
    EXPECT_EQ(sp(0), "SP 0");
    // A negative cost stands for no price and shows a dash, while 0 is a real cost and is printed.
    EXPECT_EQ(sp(-1), "SP -");
}

TEST_F(ButtonTest, PressedLookIsTinted)
{
    MenuItemSpritePtr button = UIUtil::createSettingTextButton("A", "B", Size(300, 130), nullptr);
    ASSERT_NE(button, nullptr);
    // The pressed look is a separate node with its own frame and title. Tinting it must leave the
    // normal image white, which the last check confirms.
    const NodePtr& pressed = button->getSelectedImage();
    EXPECT_EQ(pressed->getChildByName("frame")->getColor(), Color3B(150, 150, 150));
    EXPECT_EQ(pressed->getChildByName("title")->getColor(), Color3B(200, 200, 200));
    EXPECT_EQ(button->getNormalImage()->getChildByName("title")->getColor(), Color3B::white());
}

TEST_F(OverlayTest, ProgressOverlaySwallowsTouchesUntilRemoved)
{
    UIUtil::removeProgress();
    step();
    EXPECT_EQ(scene->getChildByName("prog"), nullptr) << "nothing to remove is harmless";

    int taps = 0;
    MenuItemSpritePtr button = UIUtil::createDialogButton("OK", 1, [&taps](MenuItem*) { ++taps; });
    button->setPosition(Vec2(320, 300));
    scene->addChild(UIUtil::createMenu(button));
    // Shown after the button is in the scene, so there is something underneath that the overlay
    // has to cover.
    NodePtr overlay = UIUtil::showProgress("Connecting...");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(scene->getChildByName("prog"), overlay);
    UIUtil::showProgress("Again");
    step();
    int overlays = 0;
    for (const NodePtr& child : scene->getChildren()) {
        // The comparison adds 1 for each child of that name and 0 for the others.
        overlays += child->getName() == "prog";
    }
    EXPECT_EQ(overlays, 1) << "a second request replaces the first";
    tap(centreOf(*button));
    EXPECT_EQ(taps, 0) << "the overlay takes the touch";
    UIUtil::removeProgress();
    step();
    EXPECT_EQ(scene->getChildByName("prog"), nullptr);
    // The same button at the same place now fires, so it was the overlay, not the button, that
    // stopped the first tap.
    tap(centreOf(*button));
    EXPECT_EQ(taps, 1);
    UIUtil::removeProgress();
}

TEST_F(OverlayTest, TipOpensOnTapAndClosesOnTheNext)
{
    MenuPtr menu = UIUtil::addTips(scene, "Tap an empty slot.", Vec2(100, 900));
    ASSERT_NE(menu, nullptr);
    // Without a parent to add to, no menu is made.
    EXPECT_EQ(UIUtil::addTips(nullptr, "x", Vec2()), nullptr);
    step();
    // The tap lands on the point given to addTips, where the tip's button sits. Only then does the
    // "tips" node appear in the scene.
    tap(Vec2(100, 900));
    NodePtr tips = scene->getChildByName("tips");
    ASSERT_NE(tips, nullptr);
    NodePtr window = tips->getChildByName("tip");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelText(window->getChildByName("text")), "Tap an empty slot.");
    // Any place closes the tip; this point is far from the button. The scene is asked again
    // because the tips pointer held here would keep the node alive even after its removal.
    tap(Vec2(500, 200));
    EXPECT_EQ(scene->getChildByName("tips"), nullptr);
}

TEST_F(OverlayTest, TextWindowsAreSizedToTheirTextWithOrWithoutAFrame)
{
    NodePtr window = UIUtil::createTextWindow("Hello", 17, 30, Color3B(255, 255, 0));
    ASSERT_NE(window, nullptr);
    NodePtr label = window->getChildByName("text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getColor(), Color3B(255, 255, 0));
    EXPECT_NE(window->getChildByName("frame"), nullptr);
    // The window must be larger than its label both ways, which leaves room around the text.
    EXPECT_GT(window->getContentSize().width, label->getContentSize().width);
    EXPECT_GT(window->getContentSize().height, label->getContentSize().height);
    // Neither number names a window style, one being negative and the other too high.
    for (int style : {-1, 120}) {
        NodePtr bare = UIUtil::createTextWindow("Hello", style, 30, Color3B::white());
        ASSERT_NE(bare, nullptr) << style;
        EXPECT_EQ(bare->getChildByName("frame"), nullptr) << "no frame, the text still shows";
        EXPECT_EQ(labelText(bare->getChildByName("text")), "Hello");
    }
    NodePtr caption = UIUtil::createSkillWindow("Zeal!");
    EXPECT_EQ(labelText(caption->getChildByName("text")), "Zeal!");
    // A key without a text shows itself, so the gap is seen.
    MenuItemSpritePtr button = UIUtil::createSettingTextButton(
        GameContext::getInstance().getLanguage("NO_SUCH_KEY"), "", Size(300, 120), nullptr);
    // The prefix is the current language, which the fixture sets to English.
    EXPECT_EQ(labelText(button->getNormalImage()->getChildByName("title")), "en:NO_SUCH_KEY None");
}

TEST_F(OverlayTest, BackgroundsCoverTheirAreasBehindEverything)
{
    // The background may reach past this rectangle but must not fall short of it, so the checks
    // below compare edge by edge, with 0.01 for rounding.
    const Rect content = GameDirector::getInstance().mainContentRect();
    for (int kind : {0, 1}) {
        NodePtr bg = UIUtil::addMenuBG(scene, kind);
        ASSERT_NE(bg, nullptr) << kind;
        auto sprite = std::dynamic_pointer_cast<Sprite>(bg);
        EXPECT_EQ(sprite->getTexture(),
                  TextureCache::getInstance().getTexture(kind == 0 ? "res/map/04room.jpg"
                                                                   : "res/map/08konkuri.jpg"));
        const Rect box = bg->getBoundingBox();
        EXPECT_LE(box.getMinX(), content.getMinX() + 0.01f);
        EXPECT_LE(box.getMinY(), content.getMinY() + 0.01f);
        EXPECT_GE(box.getMaxX(), content.getMaxX() - 0.01f);
        EXPECT_GE(box.getMaxY(), content.getMaxY() - 0.01f);
        EXPECT_EQ(bg->getLocalZOrder(), -100);
        // Removed so that the next kind is added to a scene without an earlier background.
        bg->removeFromParent();
    }
    NodePtr strip = UIUtil::addBannerBG(scene);
    ASSERT_NE(strip, nullptr);
    const Rect banner = GameDirector::getInstance().bannerContentRect();
    // Unlike the menu background, the strip has to match its area exactly.
    EXPECT_EQ(strip->getPosition(), banner.origin);
    EXPECT_EQ(strip->getContentSize(), banner.size);
    EXPECT_EQ(UIUtil::addMenuBG(nullptr, 0), nullptr);
    EXPECT_EQ(UIUtil::addBannerBG(nullptr), nullptr);
}

TEST(GaugeColours, ActiveTimeStyles)
{
    GaugeViewPtr gauge = GaugeView::createFillGauge(100, 10, 2);
    ASSERT_NE(gauge, nullptr);
    struct Case
    {
        int style;
        Color3B frame, background, fill;
    } cases[] = {{0, {255, 255, 255}, {0, 0, 200}, {0, 0, 200}},
                 {1, {255, 255, 255}, {200, 0, 0}, {200, 0, 0}},
                 {3, {255, 255, 255}, {0, 255, 255}, {0, 255, 255}},
                 {4, {0, 0, 0}, {255, 255, 255}, {255, 255, 90}}};
    // One gauge serves all the cases, so a background or fill left over from the style before
    // would show up as a mismatch.
    for (const Case& c : cases) {
        UIUtil::setActiveTimeGauge(gauge.get(), c.style);
        EXPECT_EQ(gauge->getFrame()->getColor(), c.frame) << c.style;
        EXPECT_EQ(gauge->getBackground()->getColor(), c.background) << c.style;
        EXPECT_EQ(gauge->getFill()->getColor(), c.fill) << c.style;
    }
    // Numbers without a style of their own are expected to show the same yellow fill as style 4.
    for (int other : {2, 5, -1}) {
        UIUtil::setActiveTimeGauge(gauge.get(), other);
        EXPECT_EQ(gauge->getFill()->getColor(), Color3B(255, 255, 90)) << other;
    }
    // A null gauge has to be accepted; there is nothing to check but that the call returns.
    UIUtil::setActiveTimeGauge(nullptr, 0);
}

// The contrast ratio of two colours (relative luminance of sRGB, as for legible text).
double contrast(const Color4B& a, const Color4B& b)
{
    // Turns a stored sRGB value into linear light. The limit 0.04045 is about 10.3 of 255, so
    // values up to 10 take the straight part and 11 and above the power curve.
    auto channel = [](uint8_t v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has luminance 1 and black 0.
    auto luminance = [&](const Color4B& c) {
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21, and equal colours give 1, the lowest result. The 0.05 also
    // keeps black from causing a division by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Item names are drawn in their rarity's colour on the navy item panel (window style 16):
// every colour reads on it.
TEST(RarityColours, EveryRarityReadsOnTheItemPanel)
{
    // File numbers begin at 1 and styles at 0, so style 16 is the file ending in 17.
    std::string file =
        std::string(SABLECREST_RES_DIR) + "/basesystem/assets/tessel/win48/tess-WindowBaseSet2a_17.png";
    Image window = Image::loadFile(file);
    // The picture is generated by the build, so a missing one skips the test instead of failing
    // it.
    if (window.isEmpty()) {
        GTEST_SKIP() << "no window picture " << file;
    }
    // The middle pixel lies on the plain panel, away from the frame's border, and is the colour
    // the names are drawn on.
    Color4B panel = window.getPixel(window.getWidth() / 2, window.getHeight() / 2);
    for (int rarity = 0; rarity < 4; ++rarity) {
        Color3B c = UIUtil::getColor(rarity);
        // 4.5 is the usual minimum contrast for normal-sized text.
        EXPECT_GE(contrast(Color4B(c.r, c.g, c.b, 255), panel), 4.5) << rarity;
    }
}

TEST(RarityColours, Table)
{
    EXPECT_EQ(UIUtil::getColor(0), Color3B(255, 255, 255));
    EXPECT_EQ(UIUtil::getColor(1), Color3B(80, 140, 255));
    EXPECT_EQ(UIUtil::getColor(2), Color3B(0, 255, 0));
    EXPECT_EQ(UIUtil::getColor(3), Color3B(255, 115, 0));
    // Values outside 0 to 3, on either side, fall back to the white of rarity 0.
    EXPECT_EQ(UIUtil::getColor(4), Color3B(255, 255, 255));
    EXPECT_EQ(UIUtil::getColor(-1), Color3B(255, 255, 255));
}

} // namespace
