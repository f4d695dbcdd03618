// The shared pieces as a player sees them in the default 405 x 720 window, in both languages:
// built after the window is set, since labels choose their font for the screen they are made
// on. Written to build/screenshots/screens/*_405x720_{en,ja}.png; checked for legible text.
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/setting/SettingScene.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/HeaderLayer.h"
#include "game/ui/TutorialLayer.h"

#include "tests/screens/SharedScreenFixture.h"

namespace {

using WindowPicturesTest = ScreenTest;

// Rows of the picture that hold dark pixels on a light band (text on the header).
int darkRows(const Image& image, int top, int bottom)
{
    int rows = 0;
    for (int y = top; y < bottom; ++y) {
        bool dark = false;
        for (int x = 0; x < image.getWidth() && !dark; ++x) {
            Color4B c = image.getPixel(x, y);
            dark = c.r < 90 && c.g < 90 && c.b < 90;
        }
        rows += dark ? 1 : 0;
    }
    return rows;
}

TEST_F(WindowPicturesTest, SettingsDialogAndTutorialAtTheDefaultWindow)
{
    GameDirector& director = GameDirector::getInstance();
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        setJapanese(japanese);
        std::string suffix = std::string("_405x720") + languageSuffix(japanese) + ".png";
        useWindow(405, 720);

        director.changeSettingScene(false);
        settle(30);
        Image settings = drawWindow();
        ASSERT_TRUE(settings.savePng(shotPath("settings" + suffix)));
        // The header's back text is at least 9 pixels high on the white band (55 pixels).
        EXPECT_GE(darkRows(settings, 0, 54), 9);

        Director::getInstance().replaceScene(DungeonSelectScene::createScene());
        settle(70);
        DialogLayer::createYesNoDialog(director.getLanguage("DL_REWARD"),
                                       director.getLanguage("BT_YES"),
                                       director.getLanguage("BT_CANCEL"), nullptr)
            ->show(nullptr);
        step(4);
        ASSERT_TRUE(drawWindow().savePng(shotPath("dialog" + suffix)));
        openDialog()->removeFromParent();

        TutorialLayer::createWithTutorialID(0)->show(nullptr);
        step(130);
        ASSERT_TRUE(drawWindow().savePng(shotPath("tutorial" + suffix)));
    }
}

} // namespace
