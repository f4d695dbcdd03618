#pragma once
// The two framed-window image sets (48 x 48 with 9-pixel borders, 120 x 120 with 22-pixel
// borders), 120 images each, named "tess-WindowBaseSet<set>_<nn>.png" with the sets 2a, 2b, 3a,
// 3b, 4a, 4b of 20 images. Every border looks the same along its whole length, so the images
// nine-slice cleanly; the colour scheme of each index comes from assets/windows/schemes.txt
// (indices not listed there get a hue of their own).
#include <string>

#include "tools/assets/AssetOutput.h"

class WindowSets
{
  public:
    explicit WindowSets(const std::string& assetsDir);
    // Writes both sets; returns the number of files written.
    int generate(AssetOutput& out) const;
    // The file name of index 0..119 ("tess-WindowBaseSet4a_15.png" for 94).
    static std::string fileName(int index);
    Image render(int index, int size, int border) const;

  private:
    struct Scheme
    {
        Rgba border, fill, accent;
        int style = 0;
    };
    Scheme scheme(int index) const;
    Scheme overrides_[120];
    bool hasOverride_[120] = {};
};
