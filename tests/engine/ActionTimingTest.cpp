// Action timing: every timed step ends in the frame in which its time falls, and time left over
// flows on so that long chains do not drift.
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Checks actions by the frame in which things happen: each test adds a node to the running scene,
// starts actions on it and steps the director by hand at 1/60 s a frame. Closures given to
// `Actions::call` write counters and frame numbers into locals of the test, so a time in seconds
// becomes a frame to compare, such as 0.5 s and frame 30. One table drives the timing of composed
// actions, and a second one the easing curves. The other tests cover repeating, pausing, stopping,
// removal, end values and sprite frames.
struct TimingCase
{
    const char* name;
    // Builds an action that calls `fired` once at its end.
    std::function<ActionPtr(std::function<void()> fired)> build;
    int expectedFrame; // at 60 frames per second
};

class ActionTimingTest : public EngineTest
{
};

TEST_F(ActionTimingTest, CallFiresInTheFrameThatCrossesItsTime)
{
    // The expected frame is the total time multiplied by 60 and rounded up: three delays of 0.1 s
    // give 18, and 0.51 s gives 30.6 and so 31. A sequence adds up its parts, while a spawn counts
    // only its longest member, here 1.0 s.
    const TimingCase cases[] = {
        {"delay 0.5 then call",
         [](auto f) { return Actions::sequence(Actions::delay(0.5), Actions::call(f)); }, 30},
        {"three delays of 0.1 do not drift",
         [](auto f) {
             return Actions::sequence(Actions::delay(0.1), Actions::delay(0.1), Actions::delay(0.1),
                                      Actions::call(f));
         },
         18},
        {"spawn ends with its longest member",
         [](auto f) {
             return Actions::sequence(Actions::spawn(Actions::moveBy(0.2, Vec2(10, 0)),
                                                     Actions::delay(1.0), Actions::fadeOut(0.5)),
                                      Actions::call(f));
         },
         60},
        {"repeat 4 times a quarter second",
         [](auto f) {
             return Actions::sequence(Actions::repeat(Actions::delay(0.25), 4), Actions::call(f));
         },
         60},
        {"eased move keeps its duration",
         [](auto f) {
             return Actions::sequence(Actions::easeOut(Actions::moveBy(0.2, Vec2(1, 1)), 0.5),
                                      Actions::call(f));
         },
         12},
        {"a time between frames rounds up to the next frame",
         [](auto f) { return Actions::sequence(Actions::delay(0.51), Actions::call(f)); }, 31},
        {"jump, tint and blink in a row",
         [](auto f) {
             return Actions::sequence(Actions::jumpBy(0.4, Vec2(30, 0), 150, 1),
                                      Actions::tintTo(0.3, Color3B::green()),
                                      Actions::blink(0.3, 3), Actions::call(f));
         },
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = Node::create();
        scene->addChild(node);
        int calls = 0;
        // No frame has the number -1, so a call that never fires fails the comparison below.
        int firedAt = -1;
        int frame = 0;
        // The closure reads `frame` by reference when it fires, which is why the counter is
        // declared outside the loop.
        node->runAction(c.build([&] {
            ++calls;
            firedAt = frame;
        }));
        // Counting from 1 makes `frame` equal to the number of steps taken. The 30 extra frames
        // give a late or repeated call the chance to show up in `firedAt` and `calls`.
        for (frame = 1; frame <= c.expectedFrame + 30; ++frame) {
            step();
        }
        EXPECT_EQ(firedAt, c.expectedFrame);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(ActionTimingTest, RepeatForeverNeverEnds)
{
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(Actions::repeatForever(
        Actions::sequence(Actions::delay(0.5), Actions::call([&] { ++calls; }))));
    // 600 frames are 10 s, or 20 rounds of 30 frames. Losing a single frame per round would
    // already leave only 19.
    step(600);
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, RepeatForeverOfAnInstantRunsOncePerFrame)
{
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // The repeated action takes no time, so a repeat that went on for as long as time is left
    // would never get out of its first frame.
    node->runAction(Actions::repeatForever(Actions::call([&] { ++calls; })));
    step(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionTimingTest, PauseFreezesMidAnimationAndResumeContinues)
{
    auto node = Node::create();
    scene->addChild(node);
    int doneFrame = -1;
    int frame = 0;
    node->runAction(Actions::sequence(Actions::moveTo(1.0, Vec2(60, 0)),
                                      Actions::call([&] { doneFrame = frame; })));
    for (frame = 1; frame <= 30; ++frame) {
        step();
    }
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->pause();
    // The three loops share one counter. The first leaves it at 31, so this one steps frames 31 to
    // 90, and the last starts at 91 and reaches the end of the move 30 frames later.
    for (; frame <= 90; ++frame) {
        step();
    }
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->resume();
    for (; frame <= 200; ++frame) {
        step();
    }
    // 30 frames before the pause, 60 paused, 30 after.
    EXPECT_EQ(doneFrame, 120);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(ActionTimingTest, PausedSubtreeRunsNoCallsAndNoSchedules)
{
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int calls = 0;
    int ticks = 0;
    // The delay needs 6 frames. 60 paused frames followed by 6 running ones therefore tell a
    // frozen delay from one that went on counting: both the call and the sixth tick must fall
    // after the resume.
    child->runAction(Actions::sequence(Actions::delay(0.1), Actions::call([&] { ++calls; })));
    child->schedule([&](float) { ++ticks; }, "tick");
    parent->pauseRecursively();
    step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ticks, 0);
    parent->resumeRecursively();
    step(6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ticks, 6);
}

TEST_F(ActionTimingTest, CallRunsOnceEvenWhenItRemovesItsNode)
{
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // The closure takes a plain pointer because a captured shared pointer would let the node's own
    // action keep the node alive, and `weak` might then never expire.
    Node* raw = node.get();
    node->runAction(Actions::sequence(Actions::call([&calls, raw] {
                                          ++calls;
                                          raw->removeFromParent();
                                      }),
                                      Actions::call([&] { ++calls; })));
    std::weak_ptr<Node> weak = node;
    // With the local handle gone, the removal inside the first call can destroy the node while its
    // sequence is still running. The second call must then be skipped, so `calls` stays at 1.
    node.reset();
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ActionTimingTest, StoppedOrRemovedActionsNeverCall)
{
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    auto action =
        node->runAction(Actions::sequence(Actions::delay(0.2), Actions::call([&] { ++calls; })));
    // 5 frames are short of the 12 that the delay of 0.2 s needs, so the action is stopped while
    // still waiting.
    step(5);
    node->stopAction(action);
    step(30);
    EXPECT_EQ(calls, 0);

    node->runAction(Actions::sequence(Actions::delay(0.2), Actions::call([&] { ++calls; })));
    node->removeFromParent();
    // The node is back in the scene before any frame passes. An action that was merely held while
    // its node was out would go on from here and call within the next 30 frames.
    scene->addChild(node);
    step(30);
    EXPECT_EQ(calls, 0) << "removing a node stops its actions";
}

TEST_F(ActionTimingTest, ActionsStartedInACallbackBeginNextFrame)
{
    auto node = Node::create();
    scene->addChild(node);
    int secondAt = -1;
    int frame = 0;
    // The outer call fires in frame 6. The action it starts gets its first time in frame 7 and
    // needs 6 frames, 7 to 12. If it also ran in the frame of the callback, it would end in frame
    // 11.
    node->runAction(
        Actions::sequence(Actions::delay(0.1), Actions::call([&] {
                              node->runAction(Actions::sequence(
                                  Actions::delay(0.1), Actions::call([&] { secondAt = frame; })));
                          })));
    for (frame = 1; frame <= 40; ++frame) {
        step();
    }
    EXPECT_EQ(secondAt, 12);
}

TEST_F(ActionTimingTest, EndStatesAreExact)
{
    auto node = Node::create();
    scene->addChild(node);
    node->setRotation(350);
    node->runAction(Actions::spawn(Actions::moveTo(0.3, Vec2(123.25f, -7.5f)),
                                   Actions::rotateTo(0.3, 10), Actions::scaleTo(0.3, 2.5f),
                                   Actions::fadeTo(0.3, 128),
                                   Actions::tintTo(0.3, Color3B(10, 20, 30))));
    // 9 of 18 frames is half way, where the short turn stands near 360 and the long one, down
    // through 180, would be below 350.
    step(9);
    // rotateTo turns the short way: from 350 through 360 to 370 (= 10).
    EXPECT_GT(node->getRotation(), 350);
    step(20);
    EXPECT_EQ(node->getPosition(), Vec2(123.25f, -7.5f));
    // The remainder lets the test accept either 370 or 10 as the way the final angle is stored.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 10, 1e-3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.5f);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
}

TEST_F(ActionTimingTest, ConcurrentMovesAddUp)
{
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Actions::moveBy(0.5, Vec2(100, 0)));
    // Both actions change the position of the same node in the same frames. Each has to add its
    // own change, since writing an absolute position would wipe out the other's. After 15 of 30
    // frames, x is half of 100 and y is at the height of 50.
    node->runAction(Actions::jumpBy(0.5, Vec2(0, 0), 50, 1));
    step(15);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3) << "the jump peaks half way";
    step(20);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

TEST_F(ActionTimingTest, BlinkLeavesTheNodeVisible)
{
    auto node = Node::create();
    scene->addChild(node);
    // One blink in 2 s makes a single slice of 120 frames. Frame 30 lies in its hidden first half,
    // frame 70 in its visible second half, and frame 130 after the end.
    node->runAction(Actions::blink(2.0, 1));
    step(30);
    EXPECT_FALSE(node->isVisible()) << "hidden in the first half of the slice";
    step(40);
    EXPECT_TRUE(node->isVisible());
    step(60);
    EXPECT_TRUE(node->isVisible());
}

} // namespace

namespace {

TEST_F(ActionTimingTest, FrameAnimationShowsEachFrameForItsDelayThenEnds)
{
    // Five frames of a sheet at 0.05 s each (three frames of 1/60 s), then the sprite is removed.
    Image sheet(40, 8, Color4B(255, 255, 255, 255));
    auto texture = Texture::createFromImage(sheet);
    Animation animation;
    animation.delayPerFrame = 0.05;
    for (int i = 0; i < 5; ++i) {
        // Each rectangle starts 8 pixels further right, so the x origin read back below tells
        // which picture is shown.
        animation.frames.push_back({texture, Rect(static_cast<float>(i * 8), 0, 8, 8)});
    }
    auto sprite = Sprite::createWithTexture(texture, Rect(0, 0, 8, 8));
    scene->addChild(sprite);
    std::weak_ptr<Sprite> weak = sprite;
    sprite->runAction(Actions::sequence(Actions::animate(animation), Actions::removeSelf()));
    // The scene must hold the last lasting reference, or `removeSelf` could not make `weak`
    // expire.
    sprite.reset();
    std::vector<float> shown;
    for (int frame = 1; frame <= 15; ++frame) {
        step();
        if (auto s = weak.lock()) {
            shown.push_back(s->getTextureRect().origin.x);
        }
    }
    // The first picture appears only twice because frame 3 already reaches 0.05 s and switches to
    // the second. Later ones get three frames each, and frame 15 reaches 0.25 s, removes the
    // sprite and so adds no entry: 2 + 4 * 3 = 14.
    EXPECT_EQ(shown, (std::vector<float>{0, 0, 8, 8, 8, 16, 16, 16, 24, 24, 24, 32, 32, 32}));
    EXPECT_TRUE(weak.expired()) << "removed in the frame the animation ends";
}

} // namespace

namespace {

struct EaseCase
{
    const char* name;
    std::function<ActionIntervalPtr(ActionIntervalPtr)> ease;
    float low, high; // bounds of the scale half way from 1 to 2
};

TEST_F(ActionTimingTest, EasesShapeTheCurveButKeepBothEnds)
{
    // The bounds surround 1 plus the eased value of 0.5. Rate 2 gives 0.5 squared, 0.25, for the
    // ease in and the square root, about 0.707, for the ease out. The back ease is already past
    // its target of 2 at this point.
    const EaseCase cases[] = {
        {"linear", [](auto a) { return a; }, 1.49f, 1.51f},
        {"ease in, rate 2: slow start", [](auto a) { return Actions::easeIn(a, 2); }, 1.24f, 1.26f},
        {"ease out, rate 2: fast start", [](auto a) { return Actions::easeOut(a, 2); }, 1.70f,
         1.71f},
        {"ease in-out: half way at half time", [](auto a) { return Actions::easeInOut(a, 3); },
         1.49f, 1.51f},
        {"back out: overshoots", [](auto a) { return Actions::easeBackOut(a); }, 2.0f, 2.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = Node::create();
        scene->addChild(node);
        node->runAction(c.ease(Actions::scaleTo(1.0, 2.0f)));
        step(30);
        EXPECT_GE(node->getScale(), c.low);
        EXPECT_LE(node->getScale(), c.high);
        step(30);
        EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
        node->removeFromParent();
    }
}

} // namespace
