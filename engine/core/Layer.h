#pragma once
// A plain container covering the design area (anchored at its lower-left corner): the base of
// the game's screen parts.
#include <memory>

#include "engine/core/Node.h"

class Layer : public Node
{
  public:
    static std::shared_ptr<Layer> create();
    Layer();
};
using LayerPtr = std::shared_ptr<Layer>;
