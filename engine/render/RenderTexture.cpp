/*
 * Joins a sprite to a render-target texture: create makes the texture and shows all of it as the
 * sprite's frame. The drawing and the reading back are passed to whichever renderer the director
 * holds at that moment, so both calls depend on the director's state.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height)
{
    TexturePtr texture = Texture::createRenderTarget(width, height);
    if (!texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<RenderTexture>();
    sprite->setSpriteFrame(
        {texture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height))});
    return sprite;
}

bool RenderTexture::render(Node& node, const Color4B& clearColor)
{
    Renderer* renderer = Director::getInstance().getRenderer();
    return renderer && texture_ && renderer->renderToTexture(*texture_, node, clearColor);
}

Image RenderTexture::readPixels()
{
    Renderer* renderer = Director::getInstance().getRenderer();
    if (!renderer || !texture_) {
        return Image();
    }
    return renderer->readTexturePixels(*texture_);
}
