#pragma once
// Review pictures: every image of one family laid out in a grid on a checkered background, small
// images enlarged so their pixels can be seen.
#include <string>
#include <utility>
#include <vector>

#include "tools/assets/Image.h"

class ContactSheet
{
  public:
    // Lays the images out in rows no wider than maxWidth; images are scaled by an integer factor
    // so the smaller side is at least minSide pixels (and at most 4 times).
    static Image compose(const std::vector<std::pair<std::string, Image>>& images,
                         int maxWidth = 2048, int minSide = 64);
    // Stacks pictures vertically (the font sheet).
    static Image stack(const std::vector<Image>& parts, int gap = 8);
};
