#pragma once
// Framed windows cut from the two window image sets: 120 pictures of 48 x 48 pixels with
// 9-pixel borders under "res/basesystem/assets/tessel/win48/" and 120 of 120 x 120 pixels with
// 22-pixel borders under "res/basesystem/assets/tessel/win120/". Index i (the window style)
// names "tess-WindowBaseSet<set>_<nn>.png": the sets 2a, 2b, 3a, 3b, 4a, 4b of twenty each
// (set i / 20), nn = i mod 20 + 1 with two digits; style 16 is "tess-WindowBaseSet2a_17.png".
//
// A window is a nine-slice sprite stretched to the asked size (corners kept, edges and middle
// stretched), drawn with nearest filtering like all the game's pixel art. Null for an index
// outside 0 ... 119 or a picture that cannot be loaded.
#include <string>

#include "engine/render/NineSliceSprite.h"

class TesselAssetsFactory
{
  public:
    static constexpr int kImageCount = 120;
    static constexpr float kBorder48 = 9.0f;
    static constexpr float kBorder120 = 22.0f;

    static NineSliceSpritePtr createWindow48(int index, float width, float height);
    static NineSliceSpritePtr createWindow120(int index, float width, float height);
    // The resource path of the index; "" outside 0 ... 119.
    static std::string getImagePath48(int index);
    static std::string getImagePath120(int index);
    // "tess-WindowBaseSet2b_04.png" for 23; "" outside 0 ... 119.
    static std::string getImageFileName(int index);
    // The index whose file name that is; -1 for a name outside the set.
    static int findImage(const std::string& fileName);

  private:
    static NineSliceSpritePtr createWindow(const std::string& path, float border, float width,
                                           float height);
};
