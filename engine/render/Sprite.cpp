/*
 * Turns a rectangle of a texture into one textured quad. Creation from a file or texture ends in
 * setSpriteFrame, which stores the texture and takes the content size from the rectangle; a
 * missing texture gives null instead of a sprite. On draw, the content box goes through the node's
 * transform, the rectangle becomes texture coordinates, and the renderer gets the four corners.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

std::shared_ptr<Sprite> Sprite::create()
{
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file)
{
    return createWithTexture(TextureCache::getInstance().getTexture(file));
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect)
{
    return createWithTexture(TextureCache::getInstance().getTexture(file), rect);
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& texture)
{
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, Rect(0, 0, static_cast<float>(texture->getWidth()),
                                           static_cast<float>(texture->getHeight())));
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& texture, const Rect& rect)
{
    if (!texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->setSpriteFrame({texture, rect});
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(const SpriteFrame& frame)
{
    if (!frame.texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite::Sprite()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void Sprite::setSpriteFrame(const SpriteFrame& frame)
{
    texture_ = frame.texture;
    setTextureRect(frame.rect);
}

void Sprite::setTexture(const TexturePtr& texture)
{
    texture_ = texture;
    // Only a rectangle still at zero size is filled with the whole texture; a rectangle chosen
    // earlier stays, in pixels, and applies to the new texture.
    if (texture && rect_.size.width == 0 && rect_.size.height == 0) {
        setTextureRect(Rect(0, 0, static_cast<float>(texture->getWidth()),
                            static_cast<float>(texture->getHeight())));
    }
}

void Sprite::setTextureRect(const Rect& rect)
{
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setAliased(bool aliased)
{
    // The sprite keeps no filter setting of its own, so the call has no effect before it has a
    // texture.
    if (texture_) {
        texture_->setAliased(aliased);
    }
}

void Sprite::draw(Renderer& renderer, const DrawState& state)
{
    if (!texture_ || state.opacity == 0) {
        return;
    }
    const Size& size = getContentSize();
    float tw = static_cast<float>(texture_->getWidth());
    float th = static_cast<float>(texture_->getHeight());
    // A 32 by 16 rectangle at (16, 0) of a 64 by 64 texture gives u from 0.25 to 0.75 and v from 0
    // to 0.25.
    float u0 = rect_.origin.x / tw;
    float u1 = (rect_.origin.x + rect_.size.width) / tw;
    float v0 = rect_.origin.y / th; // top of the frame in the picture
    float v1 = (rect_.origin.y + rect_.size.height) / th;
    // Swapping coordinates mirrors the picture while the corners stay put.
    if (flipX_) {
        std::swap(u0, u1);
    }
    if (flipY_) {
        std::swap(v0, v1);
    }
    Color4B color(state.color, state.opacity);
    const Transform& t = state.transform;
    // The lower corners take v1, because v grows downwards in the picture while y grows upwards
    // here.
    Vertex quad[4] = {
        {t.apply(Vec2(0, 0)), color, Vec2(u0, v1)},
        {t.apply(Vec2(size.width, 0)), color, Vec2(u1, v1)},
        {t.apply(Vec2(size.width, size.height)), color, Vec2(u1, v0)},
        {t.apply(Vec2(0, size.height)), color, Vec2(u0, v0)},
    };
    renderer.drawQuad(texture_.get(), quad, blend_);
}
