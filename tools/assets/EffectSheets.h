#pragma once
// The battle effect sheets listed in assets/effects/effects.txt: each a grid of columns x rows
// equal 64 x 64 frames showing one animation (slashes, impacts, fire, ice, lightning, holy light,
// darkness, healing, summon circles, level-up, elite auras, treasure sparkle ...).
#include <random>
#include <string>

#include "tools/assets/AssetOutput.h"

class EffectSheets
{
  public:
    static constexpr int kFrame = 64;

    // Writes every sheet of the list; returns how many were written.
    static int generate(const std::string& assetsDir, AssetOutput& out);
    // One frame of an animation at time t in [0, 1].
    static Image frame(const std::string& kind, Rgba light, Rgba color, float t, std::mt19937& rng);
};
