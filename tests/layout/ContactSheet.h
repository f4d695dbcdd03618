#pragma once
// Pictures of many screens side by side, each shrunk (box filter) to the same height, with a
// dark gap between them, written as one PNG for a person to look over.
#include "engine/render/Image.h"

#include <string>
#include <vector>

class ContactSheet
{
  public:
    ContactSheet(int cellHeight, int columns) : cellHeight_(cellHeight), columns_(columns) {}
    void add(const Image& picture);
    bool save(const std::string& path) const;

  private:
    static Image shrink(const Image& picture, int height);

    int cellHeight_;
    int columns_;
    std::vector<Image> cells_;
};
