// Pictures of the real widgets in both languages, at the design size (one unit a pixel) and at
// the default window (405 x 720): two sheets written to build/screenshots/ui/ and checked at a
// few pixels. docs/ui.md shows them.
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/CircleProgressView.h"
#include "game/ui/GaugeView.h"
#include "game/ui/SkillHelpViewFactory.h"
#include "game/ui/UIUtil.h"

#include "engine/render/LayerColor.h"
#include "game/state/GameContext.h"
#include "tests/ui/WidgetFixture.h"

namespace {

// Builds two catalogue scenes from real widgets, draws each through a software renderer and saves
// it as a PNG, once per language and screen size. The test sets language and screen size first,
// because the widgets take their texts and fonts while they are built; then a build method fills
// the scene, and draw() renders one frame and returns its pixels. Positions are in design units,
// which equal pixels only at 640 x 1136, so the pixel checks and the side-by-side pictures are
// limited to that size.
class WidgetPictureTest : public WidgetTest
{
  protected:
    // A null widget is skipped, so it leaves a gap above its caption in the picture instead of
    // ending the test with a crash.
    void add(const NodePtr& node, float x, float y)
    {
        if (node) {
            node->setPosition(Vec2(x, y));
            scene->addChild(node);
        }
    }
    // A button reaches the scene inside a menu of its own. The position is set on the button, not
    // on the menu wrapped round it.
    void addButton(const MenuItemSpritePtr& button, float x, float y)
    {
        if (button) {
            button->setPosition(Vec2(x, y));
            scene->addChild(UIUtil::createMenu(button));
        }
    }
    // The builder's name in small grey type beside its widget (the sheet is a catalogue).
    void caption(const std::string& name, float x, float y)
    {
        // Style 2 is the smooth font. createBMFont returns null when the font file is missing, and
        // the sheet then goes without captions.
        LabelPtr label = BMFontFactory::createBMFont(2, 16, name);
        if (label) {
            label->setColor(Color3B(150, 150, 150));
            label->setPosition(Vec2(x, y));
            scene->addChild(label);
        }
    }
    // The answer depends on the language set at the moment of the call, so setJapanese() has to
    // come before a sheet is built.
    static std::string text(const std::string& key)
    {
        return GameContext::getInstance().getLanguage(key);
    }

    // Icons, the coin label, buttons, a text window and gauges.
    void buildSheetA()
    {
        // The four icons stand at x 80, 240, 400 and 560. The frame check in the test counts from
        // the last one, so moving this row means changing that check too.
        for (int rarity = 0; rarity <= 3; ++rarity) {
            add(UIUtil::createItemIcon(ItemDataStore::itemCreateDetail(20, rarity, rarity, {}), 0),
                80 + 160 * rarity, 1040);
        }
        caption("createItemIcon (rarity 0 ... 3)", 320, 965);
        add(UIUtil::createItemIcon(ItemDataStore::createEmptySlotItem(1), 0), 80, 905);
        caption("empty slot", 80, 832);
        caption("createCoinLabel", 320, 850);
        caption("addTips", 540, 860);
        add(UIUtil::createCoinLabel(24, 1234567, 0), 320, 920);
        add(UIUtil::createCoinLabel(24, 250, 1), 320, 880);
        addButton(UIUtil::createIconButton("hatena", nullptr), 540, 900);
        addButton(UIUtil::createDialogButton(text("BT_YES"), 1, nullptr), 160, 772);
        addButton(UIUtil::createDialogButton(text("BT_CANCEL"), 0, nullptr), 440, 772);
        caption("createDialogButton (style 1, 0)", 320, 726);
        addButton(UIUtil::createWindowButtonWithType(0, nullptr), 160, 665);
        caption("createWindowButtonWithType (0, 2)", 320, 615);
        addButton(UIUtil::createWindowButtonWithType(2, nullptr), 440, 665);
        addButton(UIUtil::createSettingTextButton("BGM　" + text("LB_MID"), text("LB_BGM"),
                                                  Size(384, 120), nullptr),
                  320, 542);
        caption("createSettingTextButton", 320, 471);
        addButton(
            UIUtil::createSubTextButton(text("SH_N1"), text("SH_N1_T"), 3, Size(400, 100), nullptr),
            320, 405);
        caption("createSubTextButton", 320, 344);
        addButton(UIUtil::createSkillUpButton(text("BT_LEVELUP"), 3, Size(220, 80), nullptr), 160,
                  298);
        addButton(UIUtil::createRiftButton(7, Size(200, 80), nullptr), 440, 298);
        caption("createSkillUpButton", 160, 246);
        caption("createRiftButton", 440, 246);
        add(UIUtil::createTextWindow("Lv 1  150%  " + text("STAT_ATK"), 17, 30, Color3B::white()),
            320, 200);
        caption("createTextWindow", 320, 158);
        GaugeViewPtr gauge = GaugeView::createFillGauge(300, 16, 2);
        gauge->setGauge(60);
        // This call decides the fill colour that the test looks for, (0, 0, 200). The second gauge
        // does not get it and shows the (0, 0, 255) of a plain fill gauge.
        UIUtil::setActiveTimeGauge(gauge.get(), 0);
        add(gauge, 40, 120);
        GaugeViewPtr plain = GaugeView::createFillGauge(200, 16, 2);
        plain->setGauge(200, 150, false);
        add(plain, 380, 120);
        caption("GaugeView + setActiveTimeGauge(0)", 190, 95);
        caption("GaugeView (150 of 200)", 480, 95);
    }

    // Panels, hero and skill buttons, the skill window, a radial progress, the progress
    // overlay.
    void buildSheetB()
    {
        NodePtr panel = UIUtil::createItemPanel(ItemDataStore::itemCreateDetail(30, 3, 0, {}),
                                                [](MenuItem*) {});
        add(panel, 320, 1030);
        caption("createItemPanel", 320, 935);
        DataModelPtr hero = CharacterDataStore::createClass("paladin", 12);
        // The hero's name follows the language, which is recognised by the translated text of
        // HERO_EMPTY. If the English wording changes from "Empty", the English sheet shows the
        // Japanese name. setString takes the value first and the key second.
        hero->setString(text("HERO_EMPTY") == "Empty" ? "Aria" : "アリア", "name");
        UIUtil::HeroButtonParts parts = UIUtil::createHeroButtonParts(hero, Size(190, 160));
        add(parts.normal, 110, 840);
        add(parts.selected, 320, 840);
        addButton(UIUtil::createHeroMenuButton(nullptr, Size(190, 160), nullptr), 530, 840);
        caption("createHeroButtonParts (normal, pressed), empty slot", 320, 750);
        add(UIUtil::createHeroInfoPanel(hero, Size(600, 200), [](MenuItem*) {}), 320, 640);
        caption("createHeroInfoPanel", 320, 528);
        // The skill is looked up under the same class as the hero, and the test's master data must
        // contain it: the lookup is chained without checks.
        DataModelPtr skill = master_->getData("SkillData")->getData("paladin")->getData("sk_zeel");
        addButton(UIUtil::createSkillMenuButton(skill, 100, nullptr), 90, 430);
        addButton(UIUtil::createSkillPanelButton(skill, Size(300, 100), nullptr), 340, 450);
        // The layer is placed by its lower left corner: 100 wide from x 520, its middle is 570,
        // where the caption stands. The ring is not added to the scene here; it works on the layer
        // handed to create().
        auto cooldown = LayerColor::create(Color4B(220, 220, 220, 255), 100, 100);
        add(cooldown, 520, 400);
        CircleProgressViewPtr ring = CircleProgressView::create(cooldown);
        ring->setProgressPercentage(70);
        caption("createSkillMenuButton", 90, 360);
        caption("createSkillPanelButton", 340, 385);
        caption("CircleProgressView", 570, 385);
        caption("createSkillWindow", 320, 255);
        caption("showProgress (over everything)", 470, 150);
        NodePtr help = SkillHelpViewFactory::createHelpView(hero, skill, false);
        add(help, 120, 150);
        caption("SkillHelpViewFactory::createHelpView", 150, 12);
        add(UIUtil::createSkillWindow(text("BT_REWARD") + "！"), 320, 300);
        UIUtil::showProgress(text("LB_CONNECT"));
    }

    // The Director gets a bare pointer, so renderer_ has to keep the renderer alive while frames
    // are drawn. Layout and renderer are set before step(), so that the frame is drawn at this
    // size and into the buffer that readPixels() returns.
    Image draw(int width, int height)
    {
        Director::getInstance().getScreenLayout().setPixelSize(width, height);
        renderer_ = Renderer::createOffscreen(width, height, RenderBackend::Software);
        renderer_->setLayout(&Director::getInstance().getScreenLayout());
        Director::getInstance().setRenderer(renderer_.get());
        step();
        return renderer_->readPixels();
    }
};

TEST_F(WidgetPictureTest, SheetsInBothLanguagesAtTwoScreenSizes)
{
    struct Screen
    {
        int width, height;
        const char* name;
    } screens[] = {{640, 1136, "design"}, {405, 720, "window"}};
    for (const Screen& screen : screens) {
        for (bool japanese : {false, true}) {
            // Declared outside the sheet loop so that sheet A is still there when sheet B is
            // finished and the two are joined.
            Image sheetA, sheetB;
            for (int sheet = 0; sheet < 2; ++sheet) {
                SCOPED_TRACE(std::string(screen.name) + (japanese ? " ja " : " en ") +
                             std::to_string(sheet));
                setJapanese(japanese);
                scene->removeAllChildren();
                // Labels pick their font for the screen they are made on.
                Director::getInstance().getScreenLayout().setPixelSize(screen.width, screen.height);
                sheet == 0 ? buildSheetA() : buildSheetB();
                Image image = draw(screen.width, screen.height);
                std::string file = std::string("widgets_") + (sheet == 0 ? "a_" : "b_") +
                                   screen.name + (japanese ? "_ja.png" : "_en.png");
                // A picture that cannot be saved ends the whole test, while a wrong pixel further
                // down is reported and the remaining sheets are still drawn.
                ASSERT_TRUE(image.savePng(screenshotPath(file)));
                if (screen.width == 640) {
                    (sheet == 0 ? sheetA : sheetB) = image;
                }
                if (screen.width == 640 && sheet == 1) {
                    // Both sheets side by side: the catalogue picture of docs/ui.md.
                    Image contact(1280, 1136);
                    for (int y = 0; y < 1136; ++y) {
                        for (int x = 0; x < 640; ++x) {
                            contact.setPixel(x, y, sheetA.getPixel(x, y));
                            // Sheet B is shifted by one sheet width: its column 0 lands in column
                            // 640 of the 1280.
                            contact.setPixel(640 + x, y, sheetB.getPixel(x, y));
                        }
                    }
                    ASSERT_TRUE(contact.savePng(screenshotPath(
                        japanese ? "widgets_contact_ja.png" : "widgets_contact_en.png")));
                }
                // The checks use the positions of buildSheetA() directly as pixels. In the
                // 405-wide window a unit is about 0.63 pixels, so x 140 would be near pixel 89 and
                // miss its target.
                if (screen.width != 640 || sheet != 0) {
                    continue;
                }
                // The blue gauge: white frame, filled to 60 % of its inside with its blue.
                EXPECT_EQ(at(image, 40 + 1, 128), Color4B(255, 255, 255, 255)) << "frame";
                // 60 % of 300 is about 180, so 100 from the left edge is well inside the fill.
                // Height 128 is the middle of a gauge 16 high that starts at 120.
                EXPECT_EQ(at(image, 40 + 100, 128), Color4B(0, 0, 200, 255)) << "fill";
                // The plain gauge at 150 of 200: blue fill to three quarters, then red.
                EXPECT_EQ(at(image, 380 + 100, 128), Color4B(0, 0, 255, 255));
                // Of the 200 pixels, 100 lies before the three-quarter mark near 150 and 190 lies
                // after it.
                EXPECT_EQ(at(image, 380 + 190, 128), Color4B(255, 0, 0, 255));
                // The legend icon's frame is orange-bordered (frame 3), the common one grey.
                Color4B legend = at(image, 560 - 59, 1040);
                // Limits are used instead of one exact colour, so the shade may vary. A grey frame
                // cannot pass, since its equal channels would have to be above 150 and below 120
                // at once.
                EXPECT_GT(legend.r, 150);
                EXPECT_LT(legend.b, 120);
            }
        }
    }
}

} // namespace
