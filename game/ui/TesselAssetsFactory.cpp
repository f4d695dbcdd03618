/*
 * Turns a window style number into a picture name, then a resource path, then a stretched
 * nine-slice sprite. An index out of range travels through these steps as an empty string, which
 * createWindow finally turns into null, so the range is checked in getImageFileName alone.
 */
#include "game/ui/TesselAssetsFactory.h"

#include <algorithm>
#include <cstdio>

namespace {

// The sets times kPerSet must come to at least kImageCount, or index / kPerSet would read past
// this array.
constexpr const char* kSets[] = {"2a", "2b", "3a", "3b", "4a", "4b"};
constexpr int kPerSet = 20;
constexpr const char* kDir48 = "res/basesystem/assets/tessel/win48/";
constexpr const char* kDir120 = "res/basesystem/assets/tessel/win120/";

} // namespace

std::string TesselAssetsFactory::getImageFileName(int index)
{
    if (index < 0 || index >= kImageCount) {
        return "";
    }
    char name[40];
    // Index 119 gives 119 / 20 = 5, so "4b", and 119 % 20 + 1 = 20, the last picture of that set.
    std::snprintf(name, sizeof name, "tess-WindowBaseSet%s_%02d.png", kSets[index / kPerSet],
                  index % kPerSet + 1);
    return name;
}

int TesselAssetsFactory::findImage(const std::string& fileName)
{
    for (int i = 0; i < kImageCount; ++i) {
        if (getImageFileName(i) == fileName) {
            return i;
        }
    }
    return -1;
}

std::string TesselAssetsFactory::getImagePath48(int index)
{
    std::string name = getImageFileName(index);
    return name.empty() ? name : kDir48 + name;
}

std::string TesselAssetsFactory::getImagePath120(int index)
{
    std::string name = getImageFileName(index);
    return name.empty() ? name : kDir120 + name;
}

NineSliceSpritePtr TesselAssetsFactory::createWindow48(int index, float width, float height)
{
    return createWindow(getImagePath48(index), kBorder48, width, height);
}

NineSliceSpritePtr TesselAssetsFactory::createWindow120(int index, float width, float height)
{
    return createWindow(getImagePath120(index), kBorder120, width, height);
}

NineSliceSpritePtr TesselAssetsFactory::createWindow(const std::string& path, float border,
                                                     float width, float height)
{
    if (path.empty()) {
        return nullptr;
    }
    NineSliceSpritePtr window = NineSliceSprite::create(path, border);
    if (!window) {
        return nullptr;
    }
    window->setAliased(true);
    // A caller's margins can push a size below zero; it is held at 0 here.
    window->setContentSize(Size(std::max(width, 0.0f), std::max(height, 0.0f)));
    return window;
}
