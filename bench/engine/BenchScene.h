#pragma once
// The benchmark's scene: 500 sprites cut from one sheet (a fifth rotated, a third tinted, a
// quarter translucent, some additive), 50 labels and 10 nine-slice windows over a background,
// all from pictures and a font made in memory, so it runs without the game's assets.
#include <string>

#include "engine/core/Scene.h"

class BenchScene
{
  public:
    // Writes the font to dir and builds the scene.
    static ScenePtr create(const std::string& dir);
};
