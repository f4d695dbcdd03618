// Frame cost at the 640 x 1136 design size, headless, as our renderer's overhead: the moving
// benchmark scene drawn through the engine, against a bare SDL loop that makes the very same
// SDL_RenderGeometryRaw calls (same renderer, same textures, same vertices and blend modes,
// recorded from the engine over one period of the motion and replayed), on the GL renderer
// (offscreen video driver) and on the software renderer. The engine's side pays for
// everything it does per frame (actions, transforms, building and batching the vertices); the
// bare side only for clearing, SDL's calls and the rasteriser, which both share. Also the
// engine's own CPU time per frame with nothing drawn, which does not depend on the rasteriser,
// and the logic-only update of 10,000 running actions.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/engine/BenchScene.h"
#include "bench/engine/GeometryTap.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
const int kRecordedFrames = static_cast<int>(BenchScene::kPeriod * 60 + 0.5);

struct Spread
{
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values)
{
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Wall and calling-thread CPU milliseconds per frame of one timed block.
struct BlockTime
{
    double wallMs = 0;
    double cpuMs = 0;
};

template <typename Draw> BlockTime timeBlock(int frames, Draw&& draw)
{
    double wall = wallSeconds();
    double cpu = threadSeconds();
    for (int i = 0; i < frames; ++i) {
        draw();
    }
    return {(wallSeconds() - wall) * 1e3 / frames, (threadSeconds() - cpu) * 1e3 / frames};
}

// The bare SDL loop: clear as the renderer does, then each recorded batch with its blend mode.
void drawBare(SDL_Renderer* sdl, const GeometryTap::Frame& frame)
{
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    GeometryTap::clear(sdl);
    for (const GeometryTap::Batch& batch : frame) {
        if (batch.texture) {
            SDL_SetTextureBlendMode(batch.texture, batch.blend);
        } else {
            SDL_SetRenderDrawBlendMode(sdl, batch.blend);
        }
        GeometryTap::drawGeometry(sdl, batch);
    }
}

// Runs the comparison on one backend; false when the backend is not available here.
bool compareFrames(RenderBackend backend, const char* name, int rounds, int frames)
{
    Director& director = Director::getInstance();
    director.reset();
    auto renderer = Renderer::createOffscreen(640, 1136, backend);
    if (!renderer || (backend == RenderBackend::OpenGL && renderer->isSoftware())) {
        std::printf("frame, %s: this backend is not available here\n", name);
        return false;
    }
    renderer->setLayout(&director.getScreenLayout());
    director.getScreenLayout().setPixelSize(640, 1136);
    director.setRenderer(renderer.get());
    director.runWithScene(
        BenchScene::create((std::filesystem::temp_directory_path() / "sablecrest_bench").string()));
    director.stepFrame(kStep); // uploads the textures
    renderer->finish();

    GeometryTap::recorded().clear();
    GeometryTap::setMode(GeometryTap::Mode::Record);
    for (int i = 0; i < kRecordedFrames; ++i) {
        GeometryTap::beginRecordedFrame();
        director.stepFrame(kStep);
        renderer->finish();
    }
    GeometryTap::setMode(GeometryTap::Mode::Pass);
    const std::vector<GeometryTap::Frame>& recorded = GeometryTap::recorded();
    SDL_Renderer* sdl = GeometryTap::lastRenderer();
    size_t next = 0;

    std::vector<double> ours;
    std::vector<double> bare;
    std::vector<double> ratio;
    std::vector<double> oursCpu;
    std::vector<double> bareCpu;
    std::vector<double> engineCpu;
    std::mt19937 shuffle(11);
    for (int round = 0; round < rounds; ++round) {
        int order[3] = {0, 1, 2};
        std::shuffle(order, order + 3, shuffle);
        BlockTime times[3];
        for (int which : order) {
            if (which == 0) {
                times[0] = timeBlock(frames, [&] {
                    director.stepFrame(kStep);
                    renderer->finish(); // waits for the rasteriser: the time is the whole frame
                });
            } else if (which == 1) {
                times[1] = timeBlock(frames, [&] {
                    drawBare(sdl, recorded[next]);
                    next = (next + 1) % recorded.size();
                    renderer->finish();
                });
            } else {
                GeometryTap::setMode(GeometryTap::Mode::Drop);
                times[2] = timeBlock(frames, [&] { director.stepFrame(kStep); });
                GeometryTap::setMode(GeometryTap::Mode::Pass);
            }
        }
        ours.push_back(times[0].wallMs);
        bare.push_back(times[1].wallMs);
        ratio.push_back(times[0].wallMs / times[1].wallMs);
        oursCpu.push_back(times[0].cpuMs);
        bareCpu.push_back(times[1].cpuMs);
        engineCpu.push_back(times[2].cpuMs);
    }
    size_t batches = recorded.empty() ? 0 : recorded.front().size();
    size_t moved = 0;
    size_t vertices = 0;
    if (recorded.size() > 1) {
        const GeometryTap::Frame& first = recorded.front();
        const GeometryTap::Frame& middle = recorded[recorded.size() / 2];
        for (size_t b = 0; b < std::min(first.size(), middle.size()); ++b) {
            size_t n = std::min(first[b].xy.size(), middle[b].xy.size()) / 2;
            for (size_t v = 0; v < n; ++v) {
                moved += (first[b].xy[2 * v] != middle[b].xy[2 * v] ||
                          first[b].xy[2 * v + 1] != middle[b].xy[2 * v + 1])
                             ? 1
                             : 0;
            }
            vertices += n;
        }
    }
    std::printf("\nframe, %s (%s, %zu batches, %d rounds of %d frames; median [range])\n", name,
                renderer->getDriverName().c_str(), batches, rounds, frames);
    std::printf("  %zu of %zu vertices lie elsewhere half a period later\n", moved, vertices);
    auto line = [](const char* what, const Spread& s, const char* goal) {
        std::printf("  %-48s %7.3f [%.3f to %.3f]%s\n", what, s.median, s.low, s.high, goal);
    };
    line("ours, ms per frame (wall)", spreadOf(ours), "");
    line("bare SDL loop, ms per frame (wall)", spreadOf(bare), "");
    line("ratio ours / bare", spreadOf(ratio), " (goal <= 1.2)");
    line("ours, ms of this thread's CPU per frame", spreadOf(oursCpu), "");
    line("bare, ms of this thread's CPU per frame", spreadOf(bareCpu), "");
    line("engine alone, nothing drawn, ms CPU per frame", spreadOf(engineCpu), "");

    GeometryTap::recorded().clear();
    director.setRenderer(nullptr);
    director.reset();
    return true;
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

BENCHMARK(BM_TenThousandActions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndReleaseTenThousandNodes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // --frame-rounds=N and --frame-frames=N size the frame comparison (the smoke test makes
    // it short); the rest of the command line goes to the benchmark library.
    int rounds = 11;
    int frames = 60;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frame-rounds=", 15) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 15));
        } else if (std::strncmp(argv[i], "--frame-frames=", 15) == 0) {
            frames = std::max(1, std::atoi(argv[i] + 15));
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    compareFrames(RenderBackend::OpenGL, "GL", rounds, frames);
    compareFrames(RenderBackend::Software, "software", rounds, frames);
    benchmark::Shutdown();
    return 0;
}
