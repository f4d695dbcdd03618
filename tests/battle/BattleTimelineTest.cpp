// The battle's own timeline must land every step in the same frame as the scene-graph
// sequences that timed the battle before it (a step a frame late changes who acts first, and
// so the whole battle): the same chains are run on both, frame by frame, with the same ending
// frames for every continuation.
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

struct Chain
{
    std::vector<float> waits;
    // Index of a step whose continuation adds a follow-up chain (a wait of followWait, then a
    // mark), or -1.
    int spawnAt = -1;
    float followWait = 0.0f;
};

// The chains as the battle used to run them: delays and calls in one sequence on a node.
void runOnNode(Node& node, const Chain& chain, int id, int& frame, Log& log)
{
    std::vector<ActionPtr> actions;
    for (size_t i = 0; i < chain.waits.size(); ++i) {
        if (chain.waits[i] > 0) {
            actions.push_back(Actions::delay(chain.waits[i]));
        }
        bool spawn = static_cast<int>(i) == chain.spawnAt;
        actions.push_back(Actions::call([&node, &log, &frame, chain, id, i, spawn] {
            log.push_back(std::to_string(id) + "." + std::to_string(i) + "@" +
                          std::to_string(frame));
            if (spawn) {
                Chain follow{{chain.followWait}};
                runOnNode(node, follow, id * 100, frame, log);
            }
        }));
    }
    node.runAction(actions.size() == 1 ? actions.front() : Actions::sequence(std::move(actions)));
}

void runOnTimeline(BattleTimeline& timeline, const Chain& chain, int id, int& frame, Log& log)
{
    std::vector<BattleTimeline::Step> steps;
    for (size_t i = 0; i < chain.waits.size(); ++i) {
        bool spawn = static_cast<int>(i) == chain.spawnAt;
        steps.push_back({chain.waits[i], [&timeline, &log, &frame, chain, id, i, spawn] {
                             log.push_back(std::to_string(id) + "." + std::to_string(i) + "@" +
                                           std::to_string(frame));
                             if (spawn) {
                                 Chain follow{{chain.followWait}};
                                 runOnTimeline(timeline, follow, id * 100, frame, log);
                             }
                         }});
    }
    timeline.add(std::move(steps));
}

TEST(BattleTimelineTest, ContinuationsLandInTheSameFramesAsNodeSequences)
{
    // The battle's own waits (BattleTimings), zero waits and waits on the frame boundary.
    const std::vector<Chain> chains{
        {{0.0f}},
        {{0.1f, 0.1f, 0.0f}},
        {{0.5f, 0.1f}, 0, 0.1f},
        {{0.3f, 0.0f, 0.18f}, 1, 0.0f},
        {{0.1f + 1.0f * 0.2f}},
        {{0.24f + 0.06f + 0.3f}},
        {{0.56f + 0.14f + 0.3f, 1.3f}},
        {{1.0f / 60, 2.0f / 60, 0.05f}},
        {{0.0f, 0.0f, 0.3f, 0.2f}, 2, 0.3f},
    };
    for (float scale : {1.0f, 2.0f}) {
        Director& engine = Director::getInstance();
        engine.reset();
        ScenePtr scene = Scene::create();
        NodePtr node = Node::create();
        scene->addChild(node);
        engine.runWithScene(scene);
        engine.stepFrame(1.0f / 60);

        BattleTimeline timeline;
        Log nodeLog;
        Log timelineLog;
        int frame = 0;
        for (size_t c = 0; c < chains.size(); ++c) {
            runOnNode(*node, chains[c], static_cast<int>(c + 1), frame, nodeLog);
            runOnTimeline(timeline, chains[c], static_cast<int>(c + 1), frame, timelineLog);
        }
        for (frame = 1; frame <= 240; ++frame) {
            float dt = (1.0f / 60) * scale;
            engine.stepFrame(dt);
            timeline.advance(dt);
        }
        EXPECT_FALSE(timelineLog.empty());
        EXPECT_EQ(timelineLog, nodeLog) << "speed x" << scale;
        EXPECT_EQ(timeline.getPendingCount(), 0u);
        engine.reset();
    }
}

TEST(BattleTimelineTest, AZeroWaitRunsInTheNextAdvanceAndLeftoverTimeFlowsOn)
{
    BattleTimeline timeline;
    std::vector<int> ran;
    timeline.add({{0.0f, [&] { ran.push_back(1); }}});
    EXPECT_TRUE(ran.empty()) << "never at once";
    // 0.25 s waits on 0.2 s frames: the second wait takes the first one's 0.15 s leftover.
    timeline.add({{0.25f, [&] { ran.push_back(2); }}, {0.25f, [&] { ran.push_back(3); }}});
    timeline.advance(0.2);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    timeline.advance(0.2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    timeline.advance(0.2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << "0.6 s passed, 0.5 s waited";
    EXPECT_EQ(timeline.getPendingCount(), 0u);
}

} // namespace
