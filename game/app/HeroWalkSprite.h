#pragma once
// A hero's look as a sprite that walks on the spot: the facing-the-viewer row of its block on
// the character sheet, strides left, stand, right, stand, looping. Pixel art, drawn with
// nearest filtering. A single-chip look is shown still. Null for an unknown look, a monster
// sheet, or a sheet file that is missing.
#include "engine/render/Sprite.h"

#include <string>

class HeroWalkSprite
{
  public:
    static constexpr double kStepSeconds = 0.2;

    static SpritePtr create(const std::string& imageId);
};
