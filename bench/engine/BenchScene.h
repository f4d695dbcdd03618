#pragma once
// The benchmark's scene: 500 sprites cut from one sheet (a fifth rotated, a third tinted, a
// quarter translucent, some additive), 50 labels and 10 nine-slice windows over a background,
// all from pictures and a font made in memory, so it runs without the game's assets. Every
// sprite, label and window moves back and forth, a fifth of the sprites turn and a third
// change their tint, so transforms and colours are recomputed every frame; the whole motion
// repeats every kPeriod seconds.
#include <string>

#include "engine/core/Scene.h"

class BenchScene
{
  public:
    // Writes the font to dir and builds the scene.
    static ScenePtr create(const std::string& dir);
    static constexpr double kPeriod = 2.0;
};
