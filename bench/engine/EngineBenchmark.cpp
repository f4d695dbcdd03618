// Frame cost at the 640 x 1136 design size, headless: one frame of the benchmark scene drawn by
// the GL renderer (offscreen video driver) and by the software renderer; and the logic-only
// update of 10,000 running actions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/engine/BenchScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace {

void drawFrames(benchmark::State& state, RenderBackend backend)
{
    Director& director = Director::getInstance();
    director.reset();
    auto renderer = Renderer::createOffscreen(640, 1136, backend);
    if (!renderer || (backend == RenderBackend::OpenGL && renderer->isSoftware())) {
        state.SkipWithError("this backend is not available here");
        return;
    }
    renderer->setLayout(&director.getScreenLayout());
    director.getScreenLayout().setPixelSize(640, 1136);
    director.setRenderer(renderer.get());
    director.runWithScene(
        BenchScene::create((std::filesystem::temp_directory_path() / "sablecrest_bench").string()));
    director.drawFrame(); // uploads the textures
    renderer->finish();
    for (auto _ : state) {
        director.drawFrame();
        renderer->finish(); // wait for the GPU, so the time is the whole frame
    }
    state.SetLabel(renderer->getDriverName() + ", " +
                   std::to_string(renderer->getLastBatchCount()) + " batches");
    director.setRenderer(nullptr);
    director.reset();
}

void BM_FrameGL(benchmark::State& state)
{
    drawFrames(state, RenderBackend::OpenGL);
}

void BM_FrameSoftware(benchmark::State& state)
{
    drawFrames(state, RenderBackend::Software);
}

void BM_TenThousandActions(benchmark::State& state)
{
    Director& director = Director::getInstance();
    director.reset();
    director.setRenderer(nullptr);
    auto scene = Scene::create();
    director.runWithScene(scene);
    // 2,500 nodes with four actions each: a repeated move, a rotation, a fade and a sequence.
    for (int i = 0; i < 2500; ++i) {
        auto node = Node::create();
        scene->addChild(node);
        node->runAction(Actions::repeatForever(Actions::sequence(
            Actions::moveBy(0.5, Vec2(10, 0)), Actions::moveBy(0.5, Vec2(-10, 0)))));
        node->runAction(Actions::repeatForever(Actions::rotateBy(1.0, 360)));
        node->runAction(
            Actions::repeatForever(Actions::sequence(Actions::fadeOut(0.3), Actions::fadeIn(0.3))));
        node->runAction(Actions::repeatForever(Actions::sequence(
            Actions::delay(0.2), Actions::call([] {}), Actions::scaleTo(0.2, 1.5f))));
    }
    for (auto _ : state) {
        director.stepFrame(1.0f / 60.0f);
    }
    state.SetLabel("10000 actions on 2500 nodes");
    director.reset();
}

// Building and releasing a scene of 10,000 nodes that each run an action and a schedule (a
// battle scene being replaced): release must stay linear in the number of nodes.
void BM_BuildAndReleaseTenThousandNodes(benchmark::State& state)
{
    Director& director = Director::getInstance();
    director.reset();
    director.setRenderer(nullptr);
    director.runWithScene(Scene::create());
    for (auto _ : state) {
        auto scene = Scene::create();
        for (int i = 0; i < 10000; ++i) {
            auto node = Node::create();
            scene->addChild(node);
            node->runAction(Actions::repeatForever(Actions::rotateBy(1.0, 360)));
            node->schedule([](float) {}, "tick");
        }
        director.replaceScene(scene);
        director.stepFrame(1.0f / 60.0f);
        director.replaceScene(Scene::create());
        director.stepFrame(1.0f / 60.0f);
    }
    director.reset();
}

} // namespace

BENCHMARK(BM_FrameGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenThousandActions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndReleaseTenThousandNodes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
