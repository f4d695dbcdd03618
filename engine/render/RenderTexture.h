#pragma once
// A sprite whose picture is drawn by the engine: render a node tree into it once (a composed
// badge, a snapshot of a panel) and show it like any sprite. Drawing needs the director's
// renderer; without one (logic-only tests) render reports false and the picture stays empty.
// The picture lives on the GPU: it is lost when the renderer changes (render again then).
#include <memory>

#include "engine/math/Color4B.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

class RenderTexture : public Sprite
{
public:
    // Null for sizes below one pixel or above 4096.
    static std::shared_ptr<RenderTexture> create(int width, int height);

    // Draws node into the picture (replacing it), in the picture's own space: one unit per
    // pixel, origin at its lower-left corner. The node need not be in a scene.
    bool render(Node& node, const Color4B& clearColor = Color4B(0, 0, 0, 0));
    // The picture's pixels (empty without a renderer).
    Image readPixels();
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;
