#pragma once
// A rectangle of a texture (in the texture's pixels, origin at its top-left corner) that a
// sprite shows. Cheap to copy; holds a share of the texture.
#include <memory>

#include "engine/math/Rect.h"

class Texture;

struct SpriteFrame
{
    std::shared_ptr<Texture> texture;
    Rect rect;

    bool isValid() const { return texture != nullptr; }
};
