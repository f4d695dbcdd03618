#pragma once
// The scene after loading until the dungeon selection screen exists: a grey screen that says
// what it is and shows the player's gold and party size, so a boot can be checked by eye.
#include "engine/core/Scene.h"

class PlaceholderTopScene
{
  public:
    static ScenePtr createScene();
};
