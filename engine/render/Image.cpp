/*
 * Keeps a picture as one tightly packed byte array and moves it to and from files through SDL
 * surfaces. The pixel methods share one offset formula and check bounds themselves, so callers may
 * draw partly or wholly outside the picture. Saving wraps the array in a surface, while loading
 * converts whatever was decoded to the same byte layout and copies it in.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <filesystem>

// Negative sizes become 0. The array is sized from the clamped members, so width_ and height_ must
// stay declared before data_.
Image::Image(int width, int height, Color4B fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      data_(static_cast<size_t>(width_) * height_ * 4)
{
    fillRect(0, 0, width_, height_, fill);
}

Color4B Image::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color4B(0, 0, 0, 0);
    }
    // Four bytes per pixel: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    uint8_t* p = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::fillRect(int x, int y, int w, int h, Color4B color)
{
    // The loop bounds cut the rectangle to the image: x = -2 with w = 5 paints columns 0 to 2.
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) {
            setPixel(xx, yy, color);
        }
    }
}

bool Image::savePng(const std::string& path) const
{
    if (isEmpty()) {
        return false;
    }
    // The surface borrows data_ without copying it, so freeing it leaves the pixels alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data_.data()), width_, height_, 32,
                                           width_ * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        return false;
    }
    // The folder is made when missing, so "--screenshot DIR" works on a fresh build tree.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
    }
    // Written beside the target and renamed, so a failed write never leaves half a picture.
    std::string temp = path + ".tmp";
    bool ok = IMG_SavePNG(surface, temp.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
    }
    return ok;
}

Image Image::loadFile(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return Image();
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return Image();
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than width * 4.
        std::memcpy(&image.data_[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}
