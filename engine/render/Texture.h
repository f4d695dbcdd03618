#pragma once
// A picture that sprites draw from. The pixels stay in memory and the GPU copy is made on
// first use for the renderer that draws it, so textures can be loaded (and their sizes known)
// without a window, and survive a change of renderer.
//
// Filtering is per texture: smooth (linear) by default, aliased (nearest) for pixel art.
#include <memory>
#include <string>

#include "engine/render/Image.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

class Texture
{
  public:
    // Null when the file is missing or not a picture.
    static std::shared_ptr<Texture> createFromFile(const std::string& path);
    static std::shared_ptr<Texture> createFromImage(const Image& image);
    // A texture that the renderer draws into (RenderTexture); transparent until drawn. Null
    // for sizes below one pixel or above 4096.
    static std::shared_ptr<Texture> createRenderTarget(int width, int height);
    bool isRenderTarget() const { return target_; }
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::string& getPath() const { return path_; }
    void setAliased(bool aliased);
    bool isAliased() const { return aliased_; }

    // The GPU texture for this renderer (made on first use); null when it cannot be made.
    SDL_Texture* getHandle(SDL_Renderer* renderer, unsigned rendererId);

  private:
    Texture() = default;
    // Converts source to the texture format, frees source, and wraps the copy (null on failure).
    static std::shared_ptr<Texture> adoptConverted(SDL_Surface* source);

    SDL_Surface* surface_ = nullptr;
    SDL_Texture* handle_ = nullptr;
    unsigned handleRenderer_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool aliased_ = false;
    bool target_ = false;
    std::string path_;
};
using TexturePtr = std::shared_ptr<Texture>;
