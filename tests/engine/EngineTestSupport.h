#pragma once
// Shared set-up for engine tests: a fresh director with a running empty scene, stepped by hand
// at a fixed 1/60 s.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

class EngineTest : public ::testing::Test
{
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override
    {
        Director& d = Director::getInstance();
        d.reset();
        d.setRenderer(nullptr);
        d.getScreenLayout().setPixelSize(640, 1136);
        scene = Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { Director::getInstance().reset(); }

    // Steps n frames.
    static void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            Director::getInstance().stepFrame(kDt);
        }
    }
    // Steps until pred() holds; returns the number of frames it took (-1 after limit frames).
    template <class P> static int framesUntil(P pred, int limit = 10000)
    {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (pred()) {
                return i;
            }
        }
        return -1;
    }

    ScenePtr scene;
};
