#pragma once
// Helpers for the tests of the generated resources: decoding with SDL2_image and SDL, reading
// files.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tools/assets/Image.h"

inline std::string resPath(const std::string& rel)
{
    return std::string(SABLECREST_RES_DIR) + "/" + rel;
}

inline std::string masterJsonPath()
{
    return std::string(SABLECREST_BUILD_DIR) + "/content/master.json";
}

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Decodes a PNG or JPEG into RGBA; nothing when the file is missing or does not decode.
inline std::optional<Image> decodeImage(const std::string& path)
{
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        return std::nullopt;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        return std::nullopt;
    }
    Image img(s->w, s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            img.set(x, y, {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
    }
    SDL_FreeSurface(s);
    return img;
}

// Seconds of audio in a WAV file as SDL decodes it; a negative value when it does not decode.
inline double wavSeconds(const std::string& path)
{
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        return -1;
    }
    SDL_FreeWAV(buffer);
    int bytesPerFrame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    return bytesPerFrame > 0 ? static_cast<double>(length) / bytesPerFrame / spec.freq : -1;
}

// Count of pixels with any opacity inside a rectangle.
inline int opaquePixels(const Image& img, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += img.get(x, y).a > 0 ? 1 : 0;
        }
    }
    return n;
}
