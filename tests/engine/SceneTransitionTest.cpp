// Replacing scenes, with and without transitions, and the callbacks around them.
#include <string>

#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Records its life-cycle calls.
class RecordingScene : public Scene
{
  public:
    // Holds one word per call, in call order, each followed by a space. One string comparison
    // therefore checks which callbacks ran, their order and that none ran twice.
    std::string log;
    void onEnter() override
    {
        // In each of these overrides the base call comes first, so the word is logged only after
        // the engine's own handling has returned.
        Scene::onEnter();
        log += "enter ";
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        log += "entered ";
    }
    void onExitTransitionDidStart() override
    {
        Scene::onExitTransitionDidStart();
        log += "leaving ";
    }
    void onExit() override
    {
        Scene::onExit();
        log += "exit ";
    }
};

class SceneTransitionTest : public EngineTest
{
};

struct TransitionCase
{
    const char* name;
    // Turns the incoming scene into what replaceScene is given. The plain case returns the scene
    // itself, so one loop body serves all cases.
    std::function<ScenePtr(ScenePtr)> wrap;
    // Frames from the one in which the change was asked for to the one in which the new
    // scene's entry has finished: the change starts at the end of the frame it was asked in.
    int frames;
};

TEST_F(SceneTransitionTest, TransitionsFinishOnTimeAndCallTheEntryCallbackOnce)
{
    // Frame counts are 1 for the change plus the duration at 60 frames a second: 0.2 s gives 12
    // and 1 s gives 60. A plain replace has only the 1.
    const TransitionCase cases[] = {
        {"slide from the left, 0.2 s",
         [](ScenePtr s) { return TransitionScene::slideIn(0.2, s, true); }, 1 + 12},
        {"slide from the right, 0.2 s",
         [](ScenePtr s) { return TransitionScene::slideIn(0.2, s, false); }, 1 + 12},
        {"fade through white, 1 s",
         [](ScenePtr s) { return TransitionScene::fadeThroughColor(1.0, s, Color3B::white()); },
         1 + 60},
        {"plain replace", [](ScenePtr s) { return s; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Director& d = Director::getInstance();
        auto oldScene = std::make_shared<RecordingScene>();
        d.replaceScene(oldScene);
        step();
        // Drops the words logged while the old scene was being brought in, so the later check sees
        // only its departure.
        oldScene->log.clear();
        auto newScene = std::make_shared<RecordingScene>();
        int finishedCalls = 0;
        // No frame has the number -1, so a callback that never runs fails the timing check.
        int finishedAt = -1;
        int frame = 0;
        // Captures by reference, so the callback reads the loop counter as it stands in the frame
        // being stepped.
        newScene->setOnEntryFinished([&] {
            ++finishedCalls;
            finishedAt = frame;
        });
        d.replaceScene(c.wrap(newScene));
        // Runs ten frames past the expected end, so that a late or repeated callback is still
        // counted.
        for (frame = 1; frame <= c.frames + 10; ++frame) {
            step();
            // A plain replace is already complete after its first frame, so only the real
            // transitions can be checked halfway.
            if (frame == 1 && c.frames > 1) {
                EXPECT_TRUE(d.isInTransition());
                EXPECT_EQ(d.getRunningScene(), newScene) << "the game sees the new scene";
                EXPECT_TRUE(oldScene->isRunning()) << "the old scene shows until the end";
            }
        }
        EXPECT_EQ(finishedAt, c.frames);
        EXPECT_EQ(finishedCalls, 1);
        // The root must now be the scene itself and no longer the transition that wrapped it.
        EXPECT_EQ(d.getRootScene(), newScene);
        EXPECT_FALSE(oldScene->isRunning());
        EXPECT_EQ(oldScene->log, "leaving exit ");
        EXPECT_EQ(newScene->log, "enter entered ");
        EXPECT_EQ(newScene->getPosition(), Vec2(0, 0));
    }
}

TEST_F(SceneTransitionTest, SlideStartsOffScreenOnTheChosenSide)
{
    Director& d = Director::getInstance();
    auto fromLeft = Scene::create();
    d.replaceScene(TransitionScene::slideIn(0.2, fromLeft, true));
    step(1); // the transition starts at the end of this frame
    step(1);
    EXPECT_LT(fromLeft->getPositionX(), 0);
    // Twenty frames outlast what is left of the 12-frame slide, so the second slide starts from a
    // settled scene.
    step(20);
    auto fromRight = Scene::create();
    d.replaceScene(TransitionScene::slideIn(0.2, fromRight, false));
    step(2);
    EXPECT_GT(fromRight->getPositionX(), 0);
}

TEST_F(SceneTransitionTest, ReplacingDuringATransitionEndsBothOldScenes)
{
    Director& d = Director::getInstance();
    auto first = std::make_shared<RecordingScene>();
    auto second = std::make_shared<RecordingScene>();
    d.replaceScene(first);
    step();
    d.replaceScene(TransitionScene::fadeThroughColor(1.0, second, Color3B::black()));
    // Ten frames stop well inside the 60-frame fade, while both scenes still take part in it.
    step(10);
    auto third = Scene::create();
    d.replaceScene(third);
    step();
    EXPECT_EQ(d.getRootScene(), third);
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    // Longer than the whole fade would have taken, so an end step left over from it would show up
    // here.
    step(100);
    EXPECT_EQ(d.getRootScene(), third) << "the cut-short transition must not come back";
}

TEST_F(SceneTransitionTest, ReplacedScenesAreReleased)
{
    Director& d = Director::getInstance();
    std::weak_ptr<Scene> weak;
    {
        // The inner block ends the test's own reference; after it, only the engine can keep the
        // scene alive.
        auto s = Scene::create();
        weak = s;
        d.replaceScene(s);
        step();
    }
    d.replaceScene(TransitionScene::slideIn(0.2, Scene::create(), false));
    step(20);
    EXPECT_TRUE(weak.expired());
}

} // namespace
