// The settings screen: its five buttons, the volume cycles, the language switch, the credits
// and the feedback form, the back key, and pictures in both languages.
#include "engine/input/KeyDispatcher.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/setting/SettingScene.h"
#include "game/ui/HeaderLayer.h"

#include "tests/screens/SharedScreenFixture.h"

namespace {

// Drives the settings screen through its buttons and the back key, then compares titles, sound
// settings, dialogs and scenes with what each press should bring. Tests open it through the
// director, wait for the change to end and find a button by its kind, which is the tag of a menu
// child. Language and volumes live outside the screen, so they outlast it, and a language switch
// puts a new layer in place of the old one. After such a change a test has to call settings()
// again, since its old pointer still holds the earlier layer.
class SettingSceneTest : public ScreenTest
{
  protected:
    // Opens the settings screen as the director does and waits for its slide to end.
    std::shared_ptr<SettingScene> openSettings()
    {
        GameDirector::getInstance().changeSettingScene(false);
        settle(30);
        return settings();
    }
    static std::shared_ptr<SettingScene> settings()
    {
        ScenePtr running = Director::getInstance().getRunningScene();
        // Null when no scene is running, so a test can also use this to show that the screen was
        // left.
        return running ? openChild<SettingScene>() : nullptr;
    }
    static NodePtr button(const std::shared_ptr<SettingScene>& screen, int kind)
    {
        NodePtr menu = screen ? screen->getChildByName(SettingScene::kMenuName) : nullptr;
        return menu ? menu->getChildByTag(kind) : nullptr;
    }
    static std::string title(const std::shared_ptr<SettingScene>& screen, int kind)
    {
        NodePtr item = button(screen, kind);
        auto label = item ? std::dynamic_pointer_cast<Label>(item->findChildByName("title"))
                          : nullptr;
        return label ? label->getString() : "<none>";
    }
    static void press(const std::shared_ptr<SettingScene>& screen, int kind)
    {
        NodePtr item = button(screen, kind);
        // A failed assertion leaves this helper but not the calling test, which goes on to its
        // next check.
        ASSERT_NE(item, nullptr) << kind;
        tap(centreOf(*item));
    }
};

TEST_F(SettingSceneTest, FiveButtonsTopToBottomInsideTheScreen)
{
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    Rect content = GameDirector::getInstance().mainContentRect();
    float previous = content.getMaxY();
    // The kinds in their order on the screen, which is not their numeric order: 3 stands above 2,
    // and 4 is not among them.
    for (int kind : {0, 1, 3, 2, 5}) {
        SCOPED_TRACE(kind);
        NodePtr item = button(screen, kind);
        ASSERT_NE(item, nullptr);
        Rect box = item->getWorldBoundingBox();
        // Each top must lie below the bottom of the button before it, so the buttons cannot
        // overlap: after one that ends at 700, the next must start under 700. The first is
        // measured against the top of the content area.
        EXPECT_LT(box.getMaxY(), previous);
        EXPECT_GT(box.getMinY(), content.getMinY());
        EXPECT_FLOAT_EQ(box.getMidX(), content.getMidX());
        EXPECT_FLOAT_EQ(box.size.width, content.size.width * 0.6f);
        previous = box.getMinY();
    }
    EXPECT_NE(screen->findChildByName(HeaderLayer::kSocialName), nullptr) << "header type 13";
}

TEST_F(SettingSceneTest, VolumesCycleFromLargeThroughOff)
{
    struct Case
    {
        int kind;
        const char* prefix;
        // A pointer to the getter lets one loop check both volumes.
        int (GameSound::*setting)() const;
    };
    // The prefixes end in a full-width space, and the titles are compared exactly, so an ordinary
    // space would fail.
    const Case cases[] = {{SettingScene::kBgm, "BGM　", &GameSound::getBGMVolumeSetting},
                          {SettingScene::kSe, "SE　", &GameSound::getSEVolumeSetting}};
    GameSound& sound = GameDirector::getInstance().sound();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        auto screen = openSettings();
        EXPECT_EQ((sound.*c.setting)(), 3);
        EXPECT_EQ(title(screen, c.kind), std::string(c.prefix) + "High");
        const char* expected[] = {"OFF", "Low", "Medium", "High", "OFF"};
        // From 3 the first press wraps to 0: (0 + 4) % 4 is 0, then come 1, 2, 3 and 0 again. The
        // fifth press shows that the cycle repeats and leaves the volume off. The name ends in an
        // underscore because plain "press" would hide the helper called inside the loop.
        for (int press_ = 0; press_ < 5; ++press_) {
            press(screen, c.kind);
            EXPECT_EQ((sound.*c.setting)(), (press_ + 4) % 4);
            EXPECT_EQ(title(screen, c.kind), std::string(c.prefix) + expected[press_]);
        }
    }
    // The music volume follows at once: setting 0 is silent.
    EXPECT_EQ(this->sound.musicVolume, 0.0f);
}

TEST_F(SettingSceneTest, LanguageSwitchRedrawsTheScreenAtOnce)
{
    auto screen = openSettings();
    EXPECT_EQ(title(screen, SettingScene::kLanguage), "Language");
    press(screen, SettingScene::kLanguage);
    EXPECT_EQ(GameDirector::getInstance().getCurrentLanguage(), GameContext::kLanguageJapanese);
    settle(30);
    auto redrawn = settings();
    ASSERT_NE(redrawn, nullptr);
    // The old pointer is still held, so the two differ only if a new layer was really made.
    EXPECT_NE(redrawn, screen) << "a new screen";
    EXPECT_EQ(title(redrawn, SettingScene::kLanguage), "言語");
    EXPECT_EQ(title(redrawn, SettingScene::kBgm), "BGM　大");
    auto back =
        std::dynamic_pointer_cast<MenuItemSprite>(redrawn->findChildByName(HeaderLayer::kBackName));
    ASSERT_NE(back, nullptr);
    // The button's text is a child of its normal image and not of the menu item itself.
    auto backText = std::dynamic_pointer_cast<Label>(
        back->getNormalImage()->getChildByName(HeaderLayer::kButtonTextName));
    ASSERT_NE(backText, nullptr);
    EXPECT_EQ(backText->getString(), "戻る") << "the header too";
    // A second press leads back to English, so the button switches between two languages.
    press(redrawn, SettingScene::kLanguage);
    settle(30);
    EXPECT_EQ(title(settings(), SettingScene::kLanguage), "Language");
}

TEST_F(SettingSceneTest, CreditsOpenInATallScrollingDialog)
{
    auto screen = openSettings();
    press(screen, SettingScene::kCredit);
    DialogLayerPtr dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    const std::string& text = dialog->getMessage();
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(text.rfind("This game uses the following works.\n\n", 0), 0u) << text;
    EXPECT_NE(text.find(" 様\nhttps://"), std::string::npos);
    // The credits need room to scroll, so the dialog must take more than 70% of the visible
    // height.
    EXPECT_GT(dialog->getDialogSize().height, 0.7f * Director::getInstance().getVisibleSize().height);
    EXPECT_TRUE(dialog->findChildByName(DialogLayer::kMessageName));
    tapNamed(dialog, DialogLayer::kOkName);
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(SettingSceneTest, CreditTextFromAnyDocument)
{
    struct Case
    {
        const char* document;
        const char* text;
    };
    // Text that is empty or no JSON gives nothing, while a valid but empty list still gives the
    // heading. Entries that are not objects, here 5 and "x", are skipped, and one without a name
    // keeps its suffix and address.
    const Case cases[] = {
        {"", ""},
        {"not json", ""},
        {R"({"credit": []})", "This game uses the following works.\n\n"},
        {R"({"credit": [{"name": "Misaki", "url": "https://a.example"}, 5, "x",
                        {"url": "https://b.example"}]})",
         "This game uses the following works.\n\nMisaki 様\nhttps://a.example\n\n"
         " 様\nhttps://b.example\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(SettingScene::getCreditText(c.document), c.text);
    }
}

TEST_F(SettingSceneTest, FormOpensTheAddressOfTheLanguage)
{
    auto screen = openSettings();
    press(screen, SettingScene::kForm);
    EXPECT_EQ(Device::getLastOpenedUrl(), GameDirector::getInstance().getFormURL());
    // Without this, two empty addresses would also count as equal.
    EXPECT_FALSE(Device::getLastOpenedUrl().empty());
}

TEST_F(SettingSceneTest, BackKeyReturnsToTheTopUnlessADialogIsOpen)
{
    auto screen = openSettings();
    KeyDispatcher& keys = Director::getInstance().getKeyDispatcher();
    // The same key is pressed twice: first under an open dialog, where the screen must stay, then
    // with the dialog closed, where it must leave.
    DialogLayer::createOkDialog("Hold on", nullptr)->show(nullptr);
    step(4);
    keys.keyPressed(KeyCode::Back);
    settle(30);
    EXPECT_EQ(settings(), screen) << "the dialog blocks the back key";
    tapNamed(openDialog(), DialogLayer::kOkName);
    keys.keyPressed(KeyCode::Back);
    settle(70);
    EXPECT_EQ(settings(), nullptr);
    EXPECT_NE(Director::getInstance().getRunningScene()->findChildByName(
                  "menu_setting"),
              nullptr)
        << "on the top screen";
}

TEST_F(SettingSceneTest, TopScreensSettingsButtonAndHeaderBackButton)
{
    // Starts from the top screen this time, so the way in and the way out both go through buttons
    // a player can tap.
    Director::getInstance().replaceScene(DungeonSelectScene::createScene());
    step(2);
    tapNamed(Director::getInstance().getRunningScene(), "menu_setting");
    settle(30);
    auto screen = settings();
    ASSERT_NE(screen, nullptr);
    tapNamed(screen, HeaderLayer::kBackName);
    settle(30);
    EXPECT_EQ(settings(), nullptr);
}

TEST_F(SettingSceneTest, PicturesInBothLanguages)
{
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        // Set before the screen is opened, because its texts are made in the language of that
        // moment.
        setJapanese(japanese);
        auto screen = openSettings();
        ASSERT_NE(screen, nullptr);
        Image image = drawScene();
        std::string name = std::string("settings") + languageSuffix(japanese);
        ASSERT_TRUE(image.savePng(shotPath(name + ".png")));
        // The header band at the top, a button frame at the middle of the first button.
        EXPECT_EQ(at(image, 320, 1130), Color4B(255, 255, 255, 255));
        Rect first = button(screen, SettingScene::kBgm)->getWorldBoundingBox();
        // One pixel lies 4 units inside the button's left edge and one 20 units outside it. They
        // must differ, or no frame was drawn.
        Color4B frame = at(image, int(first.getMinX()) + 4, int(first.getMidY()));
        Color4B beside = at(image, int(first.getMinX()) - 20, int(first.getMidY()));
        EXPECT_NE(frame, beside);
        press(screen, SettingScene::kCredit);
        step(4);
        ASSERT_TRUE(drawScene().savePng(shotPath("credits" + std::string(languageSuffix(japanese)) +
                                                 ".png")));
        // Closed again so that the next language starts without a dialog over the screen.
        tapNamed(openDialog(), DialogLayer::kOkName);
    }
}

} // namespace
