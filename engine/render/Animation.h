#pragma once
// A frame animation: frames shown one after another, each for delayPerFrame seconds.
#include <vector>

#include "engine/render/SpriteFrame.h"

struct Animation
{
    std::vector<SpriteFrame> frames;
    double delayPerFrame = 0.1;

    double getDuration() const { return delayPerFrame * static_cast<double>(frames.size()); }
};
