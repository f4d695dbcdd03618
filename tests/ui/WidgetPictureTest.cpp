// Pictures of the real widgets in both languages, at the design size (one unit a pixel) and at
// the default window (405 x 720): two sheets written to build/screenshots/ui/ and checked at a
// few pixels. docs/ui.md shows them.
#include "game/ui/CircleProgressView.h"
#include "game/ui/GaugeView.h"
#include "game/ui/UIUtil.h"

#include "engine/render/LayerColor.h"
#include "game/state/GameContext.h"
#include "tests/ui/WidgetFixture.h"

namespace {

class WidgetPictureTest : public WidgetTest
{
  protected:
    void add(const NodePtr& node, float x, float y)
    {
        if (node) {
            node->setPosition(Vec2(x, y));
            scene->addChild(node);
        }
    }
    void addButton(const MenuItemSpritePtr& button, float x, float y)
    {
        if (button) {
            button->setPosition(Vec2(x, y));
            scene->addChild(UIUtil::createMenu(button));
        }
    }
    static std::string text(const std::string& key)
    {
        return GameContext::getInstance().getLanguage(key);
    }

    // Icons, the coin label, buttons, a text window and gauges.
    void buildSheetA()
    {
        for (int rarity = 0; rarity <= 3; ++rarity) {
            add(UIUtil::createItemIcon(ItemDataStore::itemCreateDetail(20, rarity, rarity, {}), 0),
                80 + 160 * rarity, 1040);
        }
        add(UIUtil::createItemIcon(ItemDataStore::createEmptySlotItem(1), 0), 80, 900);
        add(UIUtil::createCoinLabel(24, 1234567, 0), 320, 920);
        add(UIUtil::createCoinLabel(24, 250, 1), 320, 880);
        addButton(UIUtil::createIconButton("hatena", nullptr), 540, 900);
        addButton(UIUtil::createDialogButton(text("BT_YES"), 1, nullptr), 160, 780);
        addButton(UIUtil::createDialogButton(text("BT_CANCEL"), 0, nullptr), 440, 780);
        addButton(UIUtil::createWindowButtonWithType(0, nullptr), 160, 680);
        addButton(UIUtil::createWindowButtonWithType(2, nullptr), 440, 680);
        addButton(UIUtil::createSettingTextButton("BGM　" + text("LB_MID"), text("LB_BGM"),
                                                  Size(384, 130), nullptr),
                  320, 560);
        addButton(UIUtil::createSubTextButton(text("SH_N1"), text("SH_N1_T"), 3, Size(400, 110),
                                              nullptr),
                  320, 420);
        addButton(UIUtil::createSkillUpButton(text("BT_LEVELUP"), 3, Size(220, 80), nullptr), 160,
                  310);
        addButton(UIUtil::createRiftButton(7, Size(200, 80), nullptr), 440, 310);
        add(UIUtil::createTextWindow("Lv 1  150%  " + text("STAT_ATK"), 17, 30, Color3B::white()),
            320, 220);
        GaugeViewPtr gauge = GaugeView::createFillGauge(300, 16, 2);
        gauge->setGauge(60);
        UIUtil::setActiveTimeGauge(gauge.get(), 0);
        add(gauge, 40, 120);
        GaugeViewPtr plain = GaugeView::createFillGauge(200, 16, 2);
        plain->setGauge(200, 150, false);
        add(plain, 380, 120);
    }

    // Panels, hero and skill buttons, the skill window, a radial progress, the progress
    // overlay.
    void buildSheetB()
    {
        NodePtr panel = UIUtil::createItemPanel(ItemDataStore::itemCreateDetail(30, 3, 0, {}),
                                                [](MenuItem*) {});
        add(panel, 320, 1030);
        DataModelPtr hero = CharacterDataStore::createClass("paladin", 12);
        hero->setString(text("HERO_EMPTY") == "Empty" ? "Aria" : "アリア", "name");
        UIUtil::HeroButtonParts parts = UIUtil::createHeroButtonParts(hero, Size(190, 160));
        add(parts.normal, 110, 840);
        add(parts.selected, 320, 840);
        addButton(UIUtil::createHeroMenuButton(nullptr, Size(190, 160), nullptr), 530, 840);
        add(UIUtil::createHeroInfoPanel(hero, Size(600, 200), [](MenuItem*) {}), 320, 640);
        DataModelPtr skill = master_->getData("SkillData")->getData("paladin")->getData("sk_zeel");
        addButton(UIUtil::createSkillMenuButton(skill, 100, nullptr), 90, 430);
        addButton(UIUtil::createSkillPanelButton(skill, Size(300, 100), nullptr), 340, 450);
        auto cooldown = LayerColor::create(Color4B(220, 220, 220, 255), 100, 100);
        add(cooldown, 520, 400);
        CircleProgressViewPtr ring = CircleProgressView::create(cooldown);
        ring->setProgressPercentage(70);
        add(UIUtil::createSkillWindow(text("BT_REWARD") + "！"), 320, 300);
        UIUtil::showProgress(text("LB_CONNECT"));
    }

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
            for (int sheet = 0; sheet < 2; ++sheet) {
                SCOPED_TRACE(std::string(screen.name) + (japanese ? " ja " : " en ") +
                             std::to_string(sheet));
                setJapanese(japanese);
                scene->removeAllChildren();
                // Labels pick their font for the screen they are made on.
                Director::getInstance().getScreenLayout().setPixelSize(screen.width,
                                                                       screen.height);
                sheet == 0 ? buildSheetA() : buildSheetB();
                Image image = draw(screen.width, screen.height);
                std::string file = std::string("widgets_") + (sheet == 0 ? "a_" : "b_") +
                                   screen.name + (japanese ? "_ja.png" : "_en.png");
                ASSERT_TRUE(image.savePng(screenshotPath(file)));
                if (screen.width != 640 || sheet != 0) {
                    continue;
                }
                // The blue gauge: white frame, filled to 60 % of its inside with its blue.
                EXPECT_EQ(at(image, 40 + 1, 128), Color4B(255, 255, 255, 255)) << "frame";
                EXPECT_EQ(at(image, 40 + 100, 128), Color4B(0, 0, 200, 255)) << "fill";
                // The plain gauge at 150 of 200: blue fill to three quarters, then red.
                EXPECT_EQ(at(image, 380 + 100, 128), Color4B(0, 0, 255, 255));
                EXPECT_EQ(at(image, 380 + 190, 128), Color4B(255, 0, 0, 255));
                // The legend icon's frame is orange-bordered (frame 3), the common one grey.
                Color4B legend = at(image, 560 - 59, 1040);
                EXPECT_GT(legend.r, 150);
                EXPECT_LT(legend.b, 120);
            }
        }
    }
}

} // namespace
