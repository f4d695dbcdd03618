/*
 * Runs the engine with simulated frames to check how the director moves between the loading
 * screen, dialogs and the top screen, and how going to the background stops the loop and saves.
 * The engine is a shared singleton, so the fixture resets it before and after each test. Tests
 * trigger a change, step frames until a condition holds, and then look at the running scene. No
 * real time passes, so the limits are counted in frames of 1/60 s.
 */
#include "engine/core/Director.h"
#include "game/app/AppDelegate.h"
#include "game/app/LoadingScene.h"
#include "game/app/SceneDialogPresenter.h"
#include "game/ui/DialogLayer.h"
#include "tests/app/DirectorFixture.h"

namespace {

class SceneFlowTest : public DirectorFixture
{
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        DirectorFixture::SetUp();
        engine.reset();
        engine.setDesignSize(Size(640, 1136));
        director.registerUpdate();
        // With this presenter dialogs become layers in the running scene, where openDialog can
        // find them and touches can reach them.
        director.setDialogPresenter(&sceneDialogs);
    }
    void TearDown() override
    {
        engine.reset();
        DirectorFixture::TearDown();
    }

    // Runs the frames that cover the given time: step(kFrame) is a single frame and step(1.2f)
    // about 72.
    void step(float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame) {
            engine.stepFrame(kFrame);
        }
    }
    template <typename Pred> bool stepUntil(Pred pred, float limit = 20.0f)
    {
        for (float t = 0; t < limit; t += kFrame) {
            if (pred()) {
                return true;
            }
            engine.stepFrame(kFrame);
        }
        // Tests once more, because the last frame may have fulfilled the condition.
        return pred();
    }
    // Searches the direct children of the running scene only and returns the first dialog, or null
    // when there is none.
    std::shared_ptr<DialogLayer> openDialog() const
    {
        ScenePtr running = engine.getRunningScene();
        if (!running) {
            return nullptr;
        }
        for (const NodePtr& child : running->getChildren()) {
            if (auto dialog = std::dynamic_pointer_cast<DialogLayer>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }
    // The loading screen is the first child of its scene, so a dialog added after it does not
    // change the answer.
    bool onLoadingScreen() const
    {
        ScenePtr running = engine.getRunningScene();
        return running && !running->getChildren().empty() &&
               dynamic_cast<LoadingScene*>(running->getChildren().front().get());
    }

    Director& engine = Director::getInstance();
    SceneDialogPresenter sceneDialogs;
};

TEST_F(SceneFlowTest, FirstStartBootsToTheTopScreen)
{
    ScenePtr top = Scene::create();
    // The factory hands out one known scene, which lets the test recognise it by pointer.
    director.setTopSceneFactory([top] { return top; });
    director.runLaunchScene();
    ASSERT_TRUE(onLoadingScreen());
    const NodePtr& loading = engine.getRunningScene()->getChildren().front();
    EXPECT_EQ(loading->getContentSize().width, 640.0f); // white over the whole design area
    EXPECT_EQ(loading->getContentSize().height, 1136.0f);
    // The new scene counts as running as soon as the fade starts, so the end of the transition
    // needs a wait of its own.
    ASSERT_TRUE(stepUntil([&] { return engine.getRunningScene() == top; }));
    EXPECT_TRUE(engine.isInTransition()); // a 1 s fade through black
    ASSERT_TRUE(stepUntil([&] { return !engine.isInTransition(); }));
    EXPECT_EQ(engine.getRunningScene(), top);
    EXPECT_TRUE(director.isDataLoaded());
    EXPECT_EQ(pool.getString("heros.1.class"), "paladin");
    EXPECT_TRUE(director.isBackScene());
}

TEST_F(SceneFlowTest, DamagedSaveShowsABlockingDialogUntilRetry)
{
    writeSave("garbage garbage garbage");
    director.runLaunchScene();
    ASSERT_TRUE(stepUntil([&] { return openDialog() != nullptr; }));
    EXPECT_EQ(openDialog()->getMessage(), "Data error");
    EXPECT_FALSE(director.isBackScene());
    EXPECT_TRUE(onLoadingScreen());

    // The dialog takes every touch; one on its retry button starts the next round.
    writeSave(encodeSave(R"({"gold":77,"heros":{"1":{"uid":1}}})"));
    engine.getTouchDispatcher().touchBegan(1, Vec2(5, 5)); // on the dimmed screen: nothing
    engine.getTouchDispatcher().touchEnded(1, Vec2(5, 5));
    EXPECT_NE(openDialog(), nullptr);
    // Retry is the right-hand button of the window's lower part.
    NodePtr retry = openDialog()->findChildByName(DialogLayer::kYesName);
    ASSERT_NE(retry, nullptr);
    // The tap point is taken from the button's real box, so the layout can move. 320 is half the
    // design width of 640.
    Rect box = retry->getWorldBoundingBox();
    EXPECT_GT(box.getMidX(), 320.0f);
    Vec2 tap(box.getMidX(), box.getMidY());
    engine.getTouchDispatcher().touchBegan(2, tap);
    engine.getTouchDispatcher().touchEnded(2, tap);
    // The dialog closes with the touch itself, without a frame in between; the load needs further
    // frames.
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_TRUE(director.isBackScene());
    ASSERT_TRUE(stepUntil([&] { return director.isDataLoaded(); }));
    EXPECT_EQ(pool.getGold(), 77);
}

TEST_F(SceneFlowTest, MenuAndDungeonTransitions)
{
    struct Case
    {
        bool back;
        double duration;
    };
    engine.runWithScene(Scene::create());
    step(kFrame);
    for (const Case& c : {Case{true, 0.2}, Case{false, 1.0}}) {
        SCOPED_TRACE(c.back);
        director.changeTopScene(c.back);
        engine.stepFrame(kFrame);
        // During a change the root scene is the transition that wraps the scenes, which gives
        // access to its duration.
        auto transition = std::dynamic_pointer_cast<TransitionScene>(engine.getRootScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_DOUBLE_EQ(transition->getDuration(), c.duration);
        // Outlasts the longer transition of 1 s, so the second case starts with none in progress.
        step(1.2f);
        EXPECT_FALSE(engine.isInTransition());
    }
    // The flags are swapped against the cases above, yet the durations stay: here the kind of
    // transition decides, not the flag.
    auto slide = director.createTransitionMenu(Scene::create(), false);
    auto fade = director.createTransitionDungeon(Scene::create(), true);
    EXPECT_DOUBLE_EQ(slide->getDuration(), 0.2);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 1.0);
}

TEST_F(SceneFlowTest, DecoratorSeesEveryNewScene)
{
    int decorated = 0;
    director.setSceneDecorator([&decorated](const ScenePtr&) { ++decorated; });
    director.runLaunchScene();
    director.changeTopScene(true);
    EXPECT_EQ(decorated, 2);
}

} // namespace

namespace {

// The first trip to the background has nothing loaded and must leave no file; the second follows
// setLaunchData and must write one. That file is decoded directly and not through the director, so
// the values checked cannot come from the pool.
TEST_F(SceneFlowTest, BackgroundSavesOnlyWhatWasLoaded)
{
    AppDelegate::onBackground();
    EXPECT_TRUE(engine.isLoopStopped());
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    AppDelegate::onForeground();
    EXPECT_FALSE(engine.isLoopStopped());

    director.setLaunchData();
    AppDelegate::onBackground();
    ASSERT_TRUE(std::filesystem::exists(savePath()));
    DataModelPtr saved;
    EXPECT_EQ(DataEncryption::decodeSaveText(readSave(), AppSettings::getInstance().saveKey(),
                                             saved),
              DataEncryption::kSaveLoaded);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getString("party_select_hero_0"), "1");
    AppDelegate::onForeground();
}

} // namespace
