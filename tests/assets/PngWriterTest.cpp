// The PNG writer picks the smallest form for the pixels (a palette, RGB or RGBA); whichever it
// picks, the game's loader must read back exactly the pixels that were written, see-through
// pixels' colours included (a smooth font is drawn with filtering, which reads them).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/assets/AssetTestUtil.h"
#include "tools/assets/FileWriters.h"

namespace {
constexpr int kPalette = 3, kRgb = 2, kRgba = 6; // PNG colour types

struct PngCase
{
    const char* name;
    std::function<Rgba(int x, int y)> pixel;
    int colorType;
};

// 32 x 32 pictures, each colour a function of its place.
const PngCase kCases[] = {
    {"a font atlas: see-through black and white with coverage",
     [](int x, int y) { return (x + y) % 5 ? Rgba{255, 255, 255, uint8_t(1 + x * 8 + y % 8 % 7)} : Rgba{}; },
     kPalette},
    {"one see-through colour, the rest opaque",
     [](int x, int y) {
         return x < 4 ? Rgba{9, 200, 30, 0} : Rgba{uint8_t(x % 8 * 7), uint8_t(y % 16 * 3), 90, 255};
     },
     kPalette},
    {"see-through pixels that keep different colours",
     [](int x, int y) { return Rgba{uint8_t(x % 16), uint8_t(y % 8), 1, uint8_t(y < 16 ? 0 : 128)}; },
     kPalette},
    {"exactly 256 colours",
     [](int x, int y) { return Rgba{uint8_t((y * 32 + x) % 256), 4, 5, 255}; }, kPalette},
    {"257 colours, opaque",
     [](int x, int y) {
         int i = (y * 32 + x) % 257;
         return Rgba{uint8_t(i % 256), uint8_t(i / 256), 5, 255};
     },
     kRgb},
    {"many colours, opaque", [](int x, int y) { return Rgba{uint8_t(x * 8), uint8_t(y * 8), 77, 255}; },
     kRgb},
    {"many colours, some see-through",
     [](int x, int y) { return Rgba{uint8_t(x * 8), uint8_t(y * 8), 77, uint8_t(x == y ? 0 : 200)}; },
     kRgba},
};

int colorTypeOf(const std::string& path)
{
    const std::string bytes = slurp(path);
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1; // in IHDR
}
} // namespace

TEST(PngWriter, EveryFormReadsBackTheSamePixels)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sc-png-" + std::to_string(::getpid()));
    for (const PngCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Image image(32, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                image.set(x, y, c.pixel(x, y));
            }
        }
        const std::string path = (dir / "case.png").string();
        ASSERT_TRUE(writePng(path, image));
        EXPECT_EQ(colorTypeOf(path), c.colorType);
        std::optional<Image> back = decodeImage(path);
        ASSERT_TRUE(back.has_value());
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const Rgba want = image.get(x, y), got = back->get(x, y);
                ASSERT_EQ(got, want) << "at " << x << "," << y << ": got " << int(got.r) << ","
                                     << int(got.g) << "," << int(got.b) << "," << int(got.a);
            }
        }
    }
    std::filesystem::remove_all(dir);
}
