// Pictures of the real widgets: item icons of each rarity, buttons, windows, gauges and coin
// labels, written to build/screenshots/ui/ in both languages and checked at a few pixels.
#include "game/ui/GaugeView.h"
#include "game/ui/UIUtil.h"

#include "tests/ui/WidgetFixture.h"

namespace {

using WidgetPictureTest = WidgetTest;

// Lays out one of each widget on the scene; the places are fixed so pixels can be checked.
void buildSheet(const ScenePtr& scene)
{
    auto add = [&](const NodePtr& node, float x, float y) {
        if (node) {
            node->setPosition(Vec2(x, y));
            scene->addChild(node);
        }
    };
    auto addButton = [&](const MenuItemSpritePtr& button, float x, float y) {
        if (button) {
            button->setPosition(Vec2(x, y));
            scene->addChild(UIUtil::createMenu(button));
        }
    };
    for (int rarity = 0; rarity <= 3; ++rarity) {
        add(UIUtil::createItemIcon(ItemDataStore::itemCreateDetail(20, rarity, rarity, {}), 0),
            80 + 160 * rarity, 1040);
    }
    add(UIUtil::createItemIcon(ItemDataStore::createEmptySlotItem(1), 0), 80, 900);
    add(UIUtil::createCoinLabel(24, 1234567, 0), 320, 920);
    add(UIUtil::createCoinLabel(24, 250, 1), 320, 880);
    addButton(UIUtil::createDialogButton("OK", 1, nullptr), 160, 780);
    addButton(UIUtil::createDialogButton("Cancel", 0, nullptr), 440, 780);
    addButton(UIUtil::createWindowButtonWithType(0, nullptr), 160, 680);
    addButton(UIUtil::createWindowButtonWithType(2, nullptr), 440, 680);
    addButton(UIUtil::createSettingTextButton("BGM　Medium", "Music volume", Size(384, 130),
                                              nullptr),
              320, 560);
    addButton(UIUtil::createSubTextButton("Gacha", "10 draws", 3, Size(400, 110), nullptr), 320,
              420);
    addButton(UIUtil::createSkillUpButton("Level Up", 3, Size(220, 80), nullptr), 160, 310);
    addButton(UIUtil::createRiftButton(7, Size(200, 80), nullptr), 440, 310);
    add(UIUtil::createTextWindow("Lv 1  150%", 17, 30, Color3B::white()), 320, 220);
    GaugeViewPtr gauge = GaugeView::createFillGauge(300, 16, 2);
    gauge->setGauge(60);
    UIUtil::setActiveTimeGauge(gauge.get(), 0);
    add(gauge, 40, 120);
    GaugeViewPtr red = GaugeView::createFillGauge(200, 16, 2);
    red->setGauge(200, 150, false);
    add(red, 380, 120);
}

TEST_F(WidgetPictureTest, SheetInBothLanguages)
{
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        setJapanese(japanese);
        scene->removeAllChildren();
        buildSheet(scene);
        Image image = drawScene();
        ASSERT_TRUE(image.savePng(screenshotPath(japanese ? "widgets_ja.png" : "widgets_en.png")));
        // The blue gauge: filled to 60 % of its inside, then the blue background.
        EXPECT_EQ(at(image, 40 + 1, 128), Color4B(255, 255, 255, 255)) << "gauge frame";
        EXPECT_EQ(at(image, 40 + 100, 128), Color4B(0, 0, 200, 255)) << "gauge fill";
        // The red gauge (style 1 not applied): three quarters blue fill, then red.
        EXPECT_EQ(at(image, 380 + 100, 128), Color4B(0, 0, 255, 255));
        EXPECT_EQ(at(image, 380 + 190, 128), Color4B(255, 0, 0, 255));
    }
}

} // namespace
