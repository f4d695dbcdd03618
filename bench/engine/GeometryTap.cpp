/*
 * Defines two SDL drawing functions under SDL's own names, so the engine's calls land here and are
 * passed on, copied or dropped by the current mode. SDL's real functions are looked up by name on
 * first use. clear and drawGeometry call those directly, so a replay is neither recorded nor
 * dropped, whatever the mode. To record, set Record and call beginRecordedFrame before each
 * frame's draws. The state is global and has no lock.
 */
#include "bench/engine/GeometryTap.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

using GeometryFn = int (*)(SDL_Renderer*, SDL_Texture*, const float*, int, const SDL_Color*, int,
                           const float*, int, int, const void*, int, int);
using ClearFn = int (*)(SDL_Renderer*);

GeometryTap::Mode gMode = GeometryTap::Mode::Pass;
std::vector<GeometryTap::Frame> gFrames;
SDL_Renderer* gRenderer = nullptr;

// The next definition of a name after this binary's own: SDL's.
template <typename Fn> Fn sdlFunction(const char* name)
{
    // RTLD_NEXT skips this binary's definition; finding that one instead would make the wrapper
    // call itself without end.
    void* found = dlsym(RTLD_NEXT, name);
    if (!found) {
        std::fprintf(stderr, "bench_engine: SDL's %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Fn>(found);
}

GeometryFn realGeometry()
{
    // The static keeps the lookup to the first call, so later draws do not pay for it.
    static GeometryFn fn = sdlFunction<GeometryFn>("SDL_RenderGeometryRaw");
    return fn;
}

ClearFn realClear()
{
    static ClearFn fn = sdlFunction<ClearFn>("SDL_RenderClear");
    return fn;
}

// Copies a strided run of count items of T.
template <typename T> std::vector<T> gather(const void* data, int stride, int count)
{
    // The stride is in bytes, and the copy comes out tightly packed, whatever gaps the source had.
    std::vector<T> out(static_cast<size_t>(count));
    const char* at = static_cast<const char*>(data);
    for (int i = 0; i < count; ++i, at += stride) {
        out[static_cast<size_t>(i)] = *reinterpret_cast<const T*>(at);
    }
    return out;
}

} // namespace

void GeometryTap::setMode(Mode mode)
{
    gMode = mode;
}

void GeometryTap::beginRecordedFrame()
{
    // A frame in which nothing is drawn stays as an empty entry. Adding one may move the others,
    // so references to single frames do not survive this call.
    gFrames.emplace_back();
}

std::vector<GeometryTap::Frame>& GeometryTap::recorded()
{
    return gFrames;
}

SDL_Renderer* GeometryTap::lastRenderer()
{
    return gRenderer;
}

int GeometryTap::clear(SDL_Renderer* renderer)
{
    return realClear()(renderer);
}

int GeometryTap::drawGeometry(SDL_Renderer* renderer, const Batch& batch)
{
    // The caller must set the batch's blend mode first. Positions are x, y pairs, so 8 floats make
    // 4 vertices. The texture is only borrowed and must still exist.
    return realGeometry()(renderer, batch.texture, batch.xy.data(), 2 * sizeof(float),
                          batch.colors.data(), sizeof(SDL_Color), batch.uv.data(),
                          2 * sizeof(float), static_cast<int>(batch.xy.size() / 2),
                          batch.indices.data(), static_cast<int>(batch.indices.size()),
                          sizeof(int));
}

extern "C" int SDL_RenderClear(SDL_Renderer* renderer)
{
    gRenderer = renderer;
    if (gMode == GeometryTap::Mode::Drop) {
        // Zero is SDL's success code, so the renderer carries on as if it had cleared.
        return 0;
    }
    return realClear()(renderer);
}

extern "C" int SDL_RenderGeometryRaw(SDL_Renderer* renderer, SDL_Texture* texture, const float* xy,
                                     int xyStride, const SDL_Color* color, int colorStride,
                                     const float* uv, int uvStride, int vertexCount,
                                     const void* indices, int indexCount, int indexSize)
{
    gRenderer = renderer;
    if (gMode == GeometryTap::Mode::Drop) {
        return 0;
    }
    // Without a started frame there is no back() to add to. Only int indices are kept, as Batch
    // stores them and drawGeometry replays them in that size.
    if (gMode == GeometryTap::Mode::Record && !gFrames.empty() && indexSize == sizeof(int)) {
        GeometryTap::Batch batch;
        batch.texture = texture;
        // SDL blends textured geometry by the texture's mode and untextured geometry by the
        // renderer's draw mode.
        if (texture) {
            SDL_GetTextureBlendMode(texture, &batch.blend);
        } else {
            SDL_GetRenderDrawBlendMode(renderer, &batch.blend);
        }
        for (int i = 0; i < vertexCount; ++i) {
            const float* p =
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(xy) + i * xyStride);
            batch.xy.insert(batch.xy.end(), {p[0], p[1]});
            const float* t =
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(uv) + i * uvStride);
            batch.uv.insert(batch.uv.end(), {t[0], t[1]});
        }
        batch.colors = gather<SDL_Color>(color, colorStride, vertexCount);
        const int* first = static_cast<const int*>(indices);
        batch.indices.assign(first, first + indexCount);
        gFrames.back().push_back(std::move(batch));
    }
    return realGeometry()(renderer, texture, xy, xyStride, color, colorStride, uv, uvStride,
                          vertexCount, indices, indexCount, indexSize);
}
