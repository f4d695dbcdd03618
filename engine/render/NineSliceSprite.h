#pragma once
// A framed window: a picture cut into nine parts by its borders. The corners keep their size,
// the edges stretch along one direction, the middle in both, so the frame can have any content
// size. When the content size is smaller than the two borders together, the borders shrink in
// proportion. The anchor is the centre by default.
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/BlendMode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

class NineSliceSprite : public Node
{
  public:
    // Borders in pixels of the picture. Null when the file cannot be loaded.
    static std::shared_ptr<NineSliceSprite> create(const std::string& file, float left, float top,
                                                   float right, float bottom);
    static std::shared_ptr<NineSliceSprite> create(const std::string& file, float border)
    {
        return create(file, border, border, border, border);
    }
    static std::shared_ptr<NineSliceSprite> createWithFrame(const SpriteFrame& frame, float left,
                                                            float top, float right, float bottom);

    NineSliceSprite();
    void setAliased(bool aliased);
    void setBlendMode(BlendMode blend) { blend_ = blend; }
    const TexturePtr& getTexture() const { return frame_.texture; }
    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    SpriteFrame frame_;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    BlendMode blend_ = BlendMode::Alpha;
};
using NineSliceSpritePtr = std::shared_ptr<NineSliceSprite>;
