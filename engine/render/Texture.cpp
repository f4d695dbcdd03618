/*
 * Keeps a picture as an SDL surface in memory and makes its GPU copy on demand. Files and images
 * both pass through one conversion, while a render target has no surface, only a size. The GPU
 * handle is tied to the id of the renderer that made it, and asking for it with another id
 * replaces it from the surface or as a new target.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unordered_set>

// Ids of the renderers that still exist; a handle may be passed to SDL only while its renderer's
// id is in this set.
std::unordered_set<unsigned>& liveRendererIds();

std::shared_ptr<Texture> Texture::createFromFile(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return nullptr;
    }
    std::shared_ptr<Texture> texture = adoptConverted(loaded);
    if (texture) {
        texture->path_ = path;
    }
    return texture;
}

std::shared_ptr<Texture> Texture::createFromImage(const Image& image)
{
    if (image.isEmpty()) {
        return nullptr;
    }
    // The view borrows the image's pixels, so they must stay in place until adoptConverted has
    // copied them. Rows are width * 4 bytes apart, 40 for a width of 10.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.getData().data()), image.getWidth(), image.getHeight(), 32,
        image.getWidth() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!view) {
        return nullptr;
    }
    return adoptConverted(view);
}

std::shared_ptr<Texture> Texture::adoptConverted(SDL_Surface* source)
{
    // Every texture keeps its pixels in one format, so drawing and pixel reads need no cases.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed before the check, so a failed conversion releases the source too.
    SDL_FreeSurface(source);
    if (!surface) {
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->surface_ = surface;
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    return texture;
}

std::shared_ptr<Texture> Texture::createRenderTarget(int width, int height)
{
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->width_ = width;
    texture->height_ = height;
    texture->target_ = true;
    return texture;
}

Texture::~Texture()
{
    // A renderer destroys its textures itself; only free ours while it lives.
    if (handle_ && liveRendererIds().count(handleRenderer_)) {
        SDL_DestroyTexture(handle_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

void Texture::setAliased(bool aliased)
{
    // Remembered even without a handle, so that getHandle can apply it to one made later.
    aliased_ = aliased;
    if (handle_ && liveRendererIds().count(handleRenderer_)) {
        SDL_SetTextureScaleMode(handle_, aliased ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
}

SDL_Texture* Texture::getHandle(SDL_Renderer* renderer, unsigned rendererId)
{
    if (handle_ && handleRenderer_ == rendererId) {
        return handle_;
    }
    // A handle of another live renderer must be destroyed here, or it would stay allocated until
    // that renderer goes.
    if (handle_ && liveRendererIds().count(handleRenderer_)) {
        SDL_DestroyTexture(handle_);
    }
    handle_ = nullptr;
    if (target_) {
        handle_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width_, height_);
    } else if (surface_) {
        handle_ = SDL_CreateTextureFromSurface(renderer, surface_);
    }
    // Set even when creation failed; handle_ is null then, so the next call tries again.
    handleRenderer_ = rendererId;
    if (handle_) {
        SDL_SetTextureScaleMode(handle_, aliased_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return handle_;
}
