#pragma once
// Paints one 24 x 32 character frame: a body family drawn from simple shapes in the look's
// colours, then outlined. Facing 0 looks at the viewer, 1 looks left (right is its mirror);
// step 0..2 is the walk (0 and 2 the strides, 1 standing).
#include "tools/assets/CharacterLook.h"
#include "tools/assets/Image.h"

class CharacterPainter
{
  public:
    static constexpr int kWidth = 24;
    static constexpr int kHeight = 32;

    static Image frame(const CharacterLook& look, int facing, int step);
    // The fallen pose: the standing figure laid on its back, with `stars` dizzy sparkles.
    static Image fallen(const CharacterLook& look, int stars);
    // A 72 x 128 block: rows front, left, right, fallen; columns the three steps.
    static Image block(const CharacterLook& look);
};
