#pragma once
// A picture on screen: a whole texture or a rectangle of it (a frame of a sheet), one design
// unit per texture pixel before scaling. The anchor is the centre by default. The node's colour
// tints the picture (white leaves it as it is).
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/BlendMode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

class Sprite : public Node
{
  public:
    // Null when the file cannot be loaded (the caller decides what to show instead).
    static std::shared_ptr<Sprite> create(const std::string& file);
    // A rectangle of the file in its pixels (origin at the top-left corner).
    static std::shared_ptr<Sprite> create(const std::string& file, const Rect& rect);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& texture);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& texture, const Rect& rect);
    static std::shared_ptr<Sprite> createWithSpriteFrame(const SpriteFrame& frame);
    // An empty sprite (draws nothing until it gets a texture).
    static std::shared_ptr<Sprite> create();

    Sprite();

    // Shows a frame; the content size becomes the frame's size.
    void setSpriteFrame(const SpriteFrame& frame);
    SpriteFrame getSpriteFrame() const { return {texture_, rect_}; }
    void setTexture(const TexturePtr& texture);
    const TexturePtr& getTexture() const { return texture_; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }
    // Nearest-pixel filtering for pixel art (applies to the texture, so to every sprite of it).
    void setAliased(bool aliased);

    void draw(Renderer& renderer, const DrawState& state) override;

  protected:
    TexturePtr texture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};
using SpritePtr = std::shared_ptr<Sprite>;
