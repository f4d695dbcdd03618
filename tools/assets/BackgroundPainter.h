#pragma once
// Background scenes, 320 x 480: a dungeon corridor in perspective (stone walls, floor tiles,
// torches, an arch at the end) in the colours of a theme chosen from the file name: "rouka"
// corridor, "room" a lit chamber, "konkuri" bare concrete, and for dungeon backgrounds "cave",
// "forest", "fire", "ice", "castle", "grave" ...; any other name gets colours of its own.
#include <random>
#include <string>

#include "tools/assets/Image.h"

class BackgroundPainter
{
  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;
    static Image scene(const std::string& fileName, std::mt19937& rng);
};
