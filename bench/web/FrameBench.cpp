// The engine benchmark's scene (bench/engine/BenchScene: 500 moving sprites, 50 labels, 10
// windows) drawn frame after frame through our renderer on GL at the 640 x 1136 design size,
// each frame waited for until drawn (Renderer::finish), so that the figure is the whole frame's
// cost and not how fast calls queue up. The same program runs natively (SDL's offscreen GL)
// and in the browser (WebGL), so the two figures are comparable; the browser test runs both
// in one go and prints their ratio. Prints what draws, then the figure:
//   frame-bench: drawn by llvmpipe (LLVM 15.0.6, 256 bits) through SDL's opengl renderer
//   frame-bench: 1.234 ms a frame (median of 7 blocks of 120 frames; GL)
#include "bench/engine/BenchScene.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBlocks = 7;
constexpr int kFramesPerBlock = 120;

double msPerFrame(Director& director, Renderer& renderer, int frames)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        director.stepFrame(kStep);
        renderer.finish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           frames;
}

// The GL implementation that draws (the browser's WebGL names itself only to the page).
const char* glRenderer()
{
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "an unnamed GL";
}

} // namespace

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("frame-bench: no video: %s\n", SDL_GetError());
        return 1;
    }
    Director& director = Director::getInstance();
    auto renderer = Renderer::createOffscreen(640, 1136, RenderBackend::OpenGL);
    if (!renderer || renderer->isSoftware()) {
        std::printf("frame-bench: no GL renderer here\n");
        return 1;
    }
    renderer->setLayout(&director.getScreenLayout());
    director.getScreenLayout().setPixelSize(640, 1136);
    director.setRenderer(renderer.get());
    director.runWithScene(
        BenchScene::create((std::filesystem::temp_directory_path() / "sablecrest_frame_bench")
                               .string()));
    std::printf("frame-bench: drawn by %s through SDL's %s renderer\n", glRenderer(),
                renderer->getDriverName().c_str());
    msPerFrame(director, *renderer, 60); // textures uploaded, caches warm
    std::vector<double> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(msPerFrame(director, *renderer, kFramesPerBlock));
    }
    std::sort(blocks.begin(), blocks.end());
    std::printf("frame-bench: %.3f ms a frame (median of %d blocks of %d frames; GL)\n",
                blocks[blocks.size() / 2], kBlocks, kFramesPerBlock);
    std::fflush(stdout);
    director.setRenderer(nullptr);
    return 0;
}
