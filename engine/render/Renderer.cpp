/*
 * Queues triangles during a frame and turns them into SDL geometry calls at its end. beginFrame
 * resets the queues and stacks, drawTriangles converts vertices to pixels and records commands
 * carrying the clip and z then on top of the stacks, and endFrame sorts and batches them. A layout
 * must be set before drawing, since without one nothing is queued. renderToTexture runs the same
 * cycle on the same queues with a temporary layout. Each renderer has an id, kept in a shared set
 * while it lives and passed to textures when their handle is requested.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Node.h"
#include "engine/core/ScreenLayout.h"
#include "engine/render/Texture.h"

namespace {

unsigned nextRendererId = 1;

SDL_BlendMode toSdl(BlendMode blend)
{
    // Alpha leaves the switch for the final return, which also serves a value outside the enum.
    switch (blend) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

bool ensureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        return true;
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SDL_Renderer* createAccelerated(SDL_Window* window)
{
    // Prefer desktop GL, then GL ES; each is tried by name so the software fallback is ours.
    for (const char* driver : {"opengl", "opengles2"}) {
        int count = SDL_GetNumRenderDrivers();
        for (int i = 0; i < count; ++i) {
            SDL_RendererInfo info;
            // SDL_CreateRenderer takes a position in SDL's driver list, not a name, hence the
            // search. A driver that is listed but fails to start does not end the search; the next
            // name is still tried.
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == driver) {
                if (SDL_Renderer* r = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED)) {
                    return r;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

// Ids enter this set when a renderer is created and leave it in the destructor. It has external
// linkage, unlike the helpers above, so code outside this source can ask whether a renderer still
// exists.
std::unordered_set<unsigned>& liveRendererIds()
{
    static std::unordered_set<unsigned> ids;
    return ids;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, RenderBackend backend)
{
    if (!window) {
        return nullptr;
    }
    SDL_Renderer* sdl = nullptr;
    if (backend != RenderBackend::Software) {
        sdl = createAccelerated(window);
    }
    // Auto arrives here only when no accelerated driver worked; OpenGL skips this step and ends
    // with null instead.
    if (!sdl && backend != RenderBackend::OpenGL) {
        // The software renderer draws into the window's surface. Left to itself SDL backs that
        // surface with a texture of an accelerated renderer (OpenGL under X11), which costs a
        // copy per frame and a second set of buffers; the plain framebuffer is faster and
        // smaller (docs/engine.md has the figures).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) {
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->renderer_ = sdl;
    r->id_ = nextRendererId++;
    liveRendererIds().insert(r->id_);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl, &info);
    r->driverName_ = info.name;
    r->software_ = r->driverName_ == "software";
    r->updateOutputSize();
    return r;
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height, RenderBackend backend)
{
    // A zero or negative size becomes one pixel.
    width = std::max(1, width);
    height = std::max(1, height);
    if (backend != RenderBackend::Software && ensureVideo()) {
        SDL_Window* window =
            SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                             height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) {
            if (SDL_Renderer* sdl = createAccelerated(window)) {
                std::unique_ptr<Renderer> r(new Renderer());
                r->renderer_ = sdl;
                r->ownedWindow_ = window;
                r->id_ = nextRendererId++;
                liveRendererIds().insert(r->id_);
                SDL_RendererInfo info;
                SDL_GetRendererInfo(sdl, &info);
                r->driverName_ = info.name;
                r->software_ = false;
                r->updateOutputSize();
                return r;
            }
            // No Renderer has taken ownership of the window at this point, so it has to be
            // destroyed here before another way is tried.
            SDL_DestroyWindow(window);
        }
        if (backend == RenderBackend::OpenGL) {
            return nullptr;
        }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->renderer_ = sdl;
    // The Renderer now owns the surface and frees it in its destructor. A set surface_ also marks
    // the memory case for updateOutputSize and present.
    r->surface_ = surface;
    r->id_ = nextRendererId++;
    liveRendererIds().insert(r->id_);
    r->driverName_ = "software";
    r->software_ = true;
    r->pixelWidth_ = width;
    r->pixelHeight_ = height;
    return r;
}

// The SDL renderer goes first because it draws into the surface or the window released after it.
// SDL_DestroyRenderer also frees the textures made with it, so handles obtained under this id are
// dead afterwards. A window passed to createForWindow stays with the caller.
Renderer::~Renderer()
{
    liveRendererIds().erase(id_);
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (ownedWindow_) {
        SDL_DestroyWindow(ownedWindow_);
    }
}

void Renderer::updateOutputSize()
{
    if (surface_) {
        pixelWidth_ = surface_->w;
        pixelHeight_ = surface_->h;
        return;
    }
    int w = 0;
    int h = 0;
    // When SDL cannot tell the size, the previous one is kept.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        pixelWidth_ = w;
        pixelHeight_ = h;
    }
}

void Renderer::beginFrame(const Color4B& clearColor)
{
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
    xy_.clear();
    colors_.clear();
    uv_.clear();
    indices_.clear();
    commands_.clear();
    // Entry 0 of clips_ is a placeholder for "no clip"; its rectangle is not used for clipping.
    // Both stacks start with one base entry, which popClip and popGlobalZ refuse to remove, so
    // back() stays valid during the frame even after an extra pop.
    clips_.assign(1, Rect());
    clipStack_.assign(1, 0);
    zStack_.assign(1, 0.0f);
}

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, size_t vertexCount,
                             const int* indices, size_t indexCount, BlendMode blend)
{
    if (vertexCount == 0 || indexCount == 0 || !layout_) {
        return;
    }
    const Transform& toPixel = layout_->getDesignToPixel();
    // The caller's indices count from its own first vertex, so they are moved by the number of
    // vertices already queued. With 8 vertices queued, xy_ holds 16 floats, base is 8, and a
    // quad's 0, 1, 3 become 8, 9, 11.
    int base = static_cast<int>(xy_.size() / 2);
    for (size_t i = 0; i < vertexCount; ++i) {
        Vec2 p = toPixel.apply(vertices[i].position);
        xy_.push_back(p.x);
        xy_.push_back(p.y);
        const Color4B& c = vertices[i].color;
        colors_.insert(colors_.end(), {c.r, c.g, c.b, c.a});
        uv_.push_back(vertices[i].uv.x);
        uv_.push_back(vertices[i].uv.y);
    }
    // The clip and z are captured now, because the stacks will have changed by the time the
    // command is sent.
    Command cmd{texture,         blend,      clipStack_.back(),         zStack_.back(),
                indices_.size(), indexCount, static_cast<size_t>(base), vertexCount};
    for (size_t i = 0; i < indexCount; ++i) {
        indices_.push_back(base + indices[i]);
    }
    // Consecutive draws with the same state extend the previous command.
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // The z must match too, since flushCommands sorts whole commands and could not separate
        // triangles merged here. Vertices and indices are appended together, so the joined command
        // still covers one unbroken run of each.
        if (last.texture == cmd.texture && last.blend == cmd.blend && last.clip == cmd.clip &&
            last.globalZ == cmd.globalZ && last.firstIndex + last.indexCount == cmd.firstIndex) {
            last.indexCount += indexCount;
            last.vertexCount += vertexCount;
            return;
        }
    }
    commands_.push_back(cmd);
}

void Renderer::drawQuad(Texture* texture, const Vertex corners[4], BlendMode blend)
{
    // Split along the lower-right to upper-left diagonal: SDL 2.26's software renderer turns
    // the other split of an axis-aligned quad into a copy with a wrongly sized source
    // rectangle; this split draws the same pixels on every backend.
    static const int kQuad[6] = {0, 1, 3, 1, 2, 3};
    drawTriangles(texture, corners, 4, kQuad, 6, blend);
}

void Renderer::pushClip(const Rect& worldRect)
{
    // Converted with the layout in force now, so a later layout change does not move a clip
    // already pushed.
    Rect pixel = layout_ ? layout_->getDesignToPixel().applyToRect(worldRect) : worldRect;
    int current = clipStack_.back();
    // The current clip was already cut by the clips around it, so one intersection covers any
    // depth of nesting.
    if (current != 0) {
        pixel = pixel.intersection(clips_[current]);
    }
    clips_.push_back(pixel);
    clipStack_.push_back(static_cast<int>(clips_.size() - 1));
}

void Renderer::popClip()
{
    // Only the stack shrinks. The rectangle stays in clips_ until the next beginFrame, because
    // queued commands refer to it by index.
    if (clipStack_.size() > 1) {
        clipStack_.pop_back();
    }
}

void Renderer::pushGlobalZ(float z)
{
    // Zero means "inherit", yet an entry is still pushed so that each push has its pop. After
    // pushing 5, pushing 0 gives 5 again, so a nested node cannot return to plain z 0 this way.
    zStack_.push_back(z != 0 ? z : zStack_.back());
}

void Renderer::popGlobalZ()
{
    if (zStack_.size() > 1) {
        zStack_.pop_back();
    }
}

void Renderer::endFrame()
{
    flushCommands();
}

void Renderer::flushCommands()
{
    lastBatches_ = 0;
    if (commands_.empty()) {
        return;
    }
    bool anyZ = std::any_of(commands_.begin(), commands_.end(),
                            [](const Command& c) { return c.globalZ != 0; });
    // The sort must be stable: commands with equal z keep the order they were drawn in, which
    // decides what covers what. Negative z goes below the ordinary 0. When every z is 0 the queue
    // is already in order.
    if (anyZ) {
        std::stable_sort(commands_.begin(), commands_.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    }
    size_t i = 0;
    while (i < commands_.size()) {
        const Command& first = commands_[i];
        batchXy_.clear();
        batchColors_.clear();
        batchUv_.clear();
        batchIndices_.clear();
        // Only neighbours in the sorted order join a batch; pulling in a later match would paint
        // it beneath the commands in between.
        size_t j = i;
        // Each command's vertices are one contiguous run: copy the runs of the batch together
        // so SDL only looks at the vertices it draws.
        while (j < commands_.size() && commands_[j].texture == first.texture &&
               commands_[j].blend == first.blend && commands_[j].clip == first.clip) {
            const Command& c = commands_[j];
            // Indices are absolute in the frame's arrays and must be rebased to the batch. If a
            // run starts at vertex 40 and the batch already holds 12, shift is -28 and index 41
            // becomes 13.
            int shift = static_cast<int>(batchXy_.size() / 2) - static_cast<int>(c.firstVertex);
            batchXy_.insert(batchXy_.end(), xy_.begin() + 2 * c.firstVertex,
                            xy_.begin() + 2 * (c.firstVertex + c.vertexCount));
            batchUv_.insert(batchUv_.end(), uv_.begin() + 2 * c.firstVertex,
                            uv_.begin() + 2 * (c.firstVertex + c.vertexCount));
            batchColors_.insert(batchColors_.end(), colors_.begin() + 4 * c.firstVertex,
                                colors_.begin() + 4 * (c.firstVertex + c.vertexCount));
            for (size_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
                batchIndices_.push_back(indices_[k] + shift);
            }
            ++j;
        }
        if (first.clip != 0) {
            const Rect& r = clips_[first.clip];
            // The origin is rounded down and the size up, each by itself: x 10.4 with width 20.2
            // becomes 10 and 21.
            SDL_Rect clip{static_cast<int>(std::floor(r.origin.x)),
                          static_cast<int>(std::floor(r.origin.y)),
                          static_cast<int>(std::ceil(r.size.width)),
                          static_cast<int>(std::ceil(r.size.height))};
            if (clip.w <= 0 || clip.h <= 0) {
                i = j;
                continue; // clipped away entirely
            }
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_Texture* handle = nullptr;
        if (first.texture) {
            handle = first.texture->getHandle(renderer_, id_);
            // A texture that yields no handle drops its whole batch, and drawing goes on with the
            // next one.
            if (!handle) {
                i = j;
                continue;
            }
            // SDL keeps the blend mode on the texture, so it is set for each batch; an earlier
            // batch may have used the same texture with another mode. Without a texture, geometry
            // takes the renderer's draw blend mode instead.
            SDL_SetTextureBlendMode(handle, toSdl(first.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, toSdl(first.blend));
        }
        // Positions and texture coordinates are pairs of floats and colours are four bytes in
        // SDL_Color's order, which gives the strides. The vertex count is therefore half the
        // number of floats.
        SDL_RenderGeometryRaw(renderer_, handle, batchXy_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(batchColors_.data()), 4,
                              batchUv_.data(), 2 * sizeof(float),
                              static_cast<int>(batchXy_.size() / 2), batchIndices_.data(),
                              static_cast<int>(batchIndices_.size()), sizeof(int));
        // Batches skipped above are not counted.
        ++lastBatches_;
        i = j;
    }
    // Clears the last batch's clip so it does not carry over into later drawing, and empties the
    // queue so that a second endFrame sends nothing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    commands_.clear();
}

void Renderer::present()
{
    if (!surface_ && !ownedWindow_) {
        SDL_RenderPresent(renderer_);
    }
}

Image Renderer::readPixels()
{
    Image image(pixelWidth_, pixelHeight_);
    // On a little-endian machine this packed format lies in memory as r, g, b, a, the order Image
    // uses, with rows of width * 4 bytes and no padding.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, image.getData().data(),
                             pixelWidth_ * 4) != 0) {
        return Image();
    }
    return image;
}

void Renderer::finish()
{
    // The value read is thrown away; only the wait matters.
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
}

bool Renderer::renderToTexture(Texture& target, Node& node, const Color4B& clearColor)
{
    if (!target.isRenderTarget()) {
        return false;
    }
    SDL_Texture* handle = target.getHandle(renderer_, id_);
    if (!handle || SDL_SetRenderTarget(renderer_, handle) != 0) {
        return false;
    }
    // One unit per pixel, y up, over the texture.
    ScreenLayout textureLayout;
    // Design size and pixel size are equal, which makes one unit one pixel.
    textureLayout.setDesignSize(Size(static_cast<float>(target.getWidth()),
                                     static_cast<float>(target.getHeight())));
    textureLayout.setPixelSize(target.getWidth(), target.getHeight());
    // textureLayout is a local, so layout_ must be put back before returning or it would point to
    // a dead object.
    const ScreenLayout* screen = layout_;
    layout_ = &textureLayout;
    // This empties the shared queues and stacks, so anything queued for an unfinished screen frame
    // would be lost.
    beginFrame(clearColor);
    DrawState root;
    node.visit(*this, root);
    endFrame();
    layout_ = screen;
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

Image Renderer::readTexturePixels(Texture& target)
{
    SDL_Texture* handle = target.isRenderTarget() ? target.getHandle(renderer_, id_) : nullptr;
    // SDL reads from the current render target, so the texture has to be made the target first.
    if (!handle || SDL_SetRenderTarget(renderer_, handle) != 0) {
        return Image();
    }
    Image image(target.getWidth(), target.getHeight());
    // The result is held in a variable so that the default target is restored whether or not the
    // read worked.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                   image.getData().data(), target.getWidth() * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok ? image : Image();
}
