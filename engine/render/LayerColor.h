#pragma once
// A filled rectangle of one colour with alpha (the node's colour and opacity). Anchored at its
// lower-left corner; by default it covers the whole design area. Its colour and opacity are its
// fill only: they are not passed on to its children.
#include <memory>

#include "engine/core/Node.h"
#include "engine/math/Color4B.h"
#include "engine/render/BlendMode.h"

class LayerColor : public Node
{
  public:
    static std::shared_ptr<LayerColor> create(const Color4B& color);
    static std::shared_ptr<LayerColor> create(const Color4B& color, float width, float height);

    LayerColor();
    void setBlendMode(BlendMode blend) { blend_ = blend; }
    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    BlendMode blend_ = BlendMode::Alpha;
};
using LayerColorPtr = std::shared_ptr<LayerColor>;
