#pragma once
// Sits between the engine's renderer and SDL for the frame benchmark. The benchmark binary
// defines SDL_RenderGeometryRaw and SDL_RenderClear itself (GeometryTap.cpp), so the renderer's
// calls reach the tap, which hands them on to SDL's own functions, and can also keep a copy of
// every batch (to replay the very same calls from a bare SDL loop) or drop them (to time the
// engine's own work without any rasterising).
#include <SDL.h>

#include <cstdint>
#include <vector>

class GeometryTap
{
  public:
    enum class Mode
    {
        Pass,   // hand every call on to SDL
        Record, // hand it on and keep a copy in the current frame
        Drop,   // neither clear nor draw anything
    };

    // One SDL_RenderGeometryRaw call as the renderer made it, with the blend mode it had set.
    struct Batch
    {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        std::vector<float> xy;
        std::vector<SDL_Color> colors;
        std::vector<float> uv;
        std::vector<int> indices;
    };
    using Frame = std::vector<Batch>;

    static void setMode(Mode mode);
    // Starts a new recorded frame (in Record mode).
    static void beginRecordedFrame();
    // The frames recorded so far.
    static std::vector<Frame>& recorded();

    // The SDL renderer of the last call that reached the tap.
    static SDL_Renderer* lastRenderer();

    // SDL's own functions, past the tap.
    static int clear(SDL_Renderer* renderer);
    static int drawGeometry(SDL_Renderer* renderer, const Batch& batch);
};
