// Pictures of the two screens that frame a run, written to build/screenshots/battle/: the
// loading screen with the party and its count, and the auto-continue screen.
#include "engine/render/Renderer.h"
#include "engine/text/Label.h"
#include "game/state/GameContext.h"
#include "game/ui/NodeUtility.h"
#include "game/screens/dungeon/DungeonAutoContinueScene.h"
#include "game/screens/dungeon/DungeonLoadingScene.h"
#include "tests/battle/BattleFixture.h"

#include <filesystem>

namespace {

// Puts a screen into the engine, steps it to the wanted moment, draws it offscreen and counts
// bright samples as a rough sign that something was drawn; the last test reads the countdown
// label's text instead. The renderer lives only inside shoot, which lends the engine a raw pointer
// and takes it back before returning. TearDown clears that pointer once more before the base
// fixture is taken down.
class RunScreensTest : public BattleFixture
{
  protected:
    void TearDown() override
    {
        engine.setRenderer(nullptr);
        BattleFixture::TearDown();
    }
    // Draws the running scene and saves it; the image for checks.
    Image shoot(const std::string& name)
    {
        auto renderer = Renderer::createOffscreen(640, 1136, RenderBackend::Software);
        EXPECT_NE(renderer, nullptr);
        if (!renderer) {
            return Image();
        }
        renderer->setLayout(&engine.getScreenLayout());
        // The screen's pixel size is set to the size of the offscreen target, so that layout and
        // image agree.
        engine.getScreenLayout().setPixelSize(640, 1136);
        engine.setRenderer(renderer.get());
        engine.stepFrame(kFrame);
        engine.stepFrame(kFrame);
        Image image = renderer->readPixels();
        engine.setRenderer(nullptr);
        std::filesystem::path dir =
            std::filesystem::path(SABLECREST_RES_DIR).parent_path() / "screenshots" / "battle";
        // Creates missing parent folders too and is content with a folder that already exists, so
        // repeated runs overwrite the pictures.
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(image.savePng((dir / name).string()));
        return image;
    }
    static int brightPixels(const Image& image)
    {
        int bright = 0;
        // Every fourth pixel in both directions is read, 160 x 284 = 45440 samples, so the limits
        // in the tests are counts of samples and not of pixels. A sample is bright when its
        // channels add up to more than 300: (100, 100, 100) is not, (200, 60, 50) is.
        for (int y = 0; y < 1136; y += 4) {
            for (int x = 0; x < 640; x += 4) {
                Color4B p = image.getPixel(x, y);
                bright += (p.r + p.g + p.b > 300) ? 1 : 0;
            }
        }
        return bright;
    }
};

TEST_F(RunScreensTest, TheLoadingScreenShowsTheParty)
{
    newGameInFirstDungeon();
    CharacterDataStore::createNPCParty();
    engine.runWithScene(DungeonLoadingScene::createScene());
    step(DungeonLoadingScene::kSkipAfterSeconds + 0.1f);
    Image image = shoot("run_loading.png");
    EXPECT_GT(brightPixels(image), 100) << "party, names and the count drawn";
}

TEST_F(RunScreensTest, TheAutoContinueScreenShowsTheFallenHero)
{
    newGameInFirstDungeon();
    engine.runWithScene(DungeonAutoContinueScene::createScene());
    step(0.5f);
    Image image = shoot("run_autocontinue.png");
    EXPECT_GT(brightPixels(image), 50);
}

// The countdown is a text of the player's language, counting down from five.
TEST_F(RunScreensTest, TheAutoContinueCountReadsInThePlayersLanguage)
{
    struct Case
    {
        int language;
        const char* start;
        const char* later;
    };
    for (const Case& c : {Case{GameContext::kLanguageEnglish, "Auto-continue in 5", "Auto-continue in 4"},
                          Case{GameContext::kLanguageJapanese, "オートコンティニューまであと 5",
                               "オートコンティニューまであと 4"}}) {
        newGameInFirstDungeon();
        // Set before the scene is created, so the screen is built with this language already
        // chosen.
        pool.setInt(c.language, "language");
        engine.runWithScene(DungeonAutoContinueScene::createScene());
        engine.stepFrame(kFrame);
        auto count = std::dynamic_pointer_cast<Label>(
            NodeUtility::getChildByName(engine.getRunningScene(), DungeonAutoContinueScene::kCountName));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), c.start);
        // Just over one count step, so that the number falls once, from 5 to 4; the label found
        // before is read again, which also shows that the text is changed in place.
        step(DungeonAutoContinueScene::kCountStepSeconds + 0.05f);
        EXPECT_EQ(count->getString(), c.later);
    }
}

} // namespace
