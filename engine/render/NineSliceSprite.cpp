/*
 * Cuts a picture into a 3 x 3 grid and draws each cell as its own quad. The create functions fix
 * the borders in picture pixels; draw places the grid lines twice, once in the node's current
 * content size and once in texture coordinates, and pairs them cell by cell. Because this happens
 * at each draw, the node can be resized at any time without further calls.
 */
#include "engine/render/NineSliceSprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

std::shared_ptr<NineSliceSprite> NineSliceSprite::create(const std::string& file, float left,
                                                         float top, float right, float bottom)
{
    TexturePtr texture = TextureCache::getInstance().getTexture(file);
    if (!texture) {
        return nullptr;
    }
    SpriteFrame frame{texture, Rect(0, 0, static_cast<float>(texture->getWidth()),
                                    static_cast<float>(texture->getHeight()))};
    return createWithFrame(frame, left, top, right, bottom);
}

std::shared_ptr<NineSliceSprite> NineSliceSprite::createWithFrame(const SpriteFrame& frame,
                                                                  float left, float top,
                                                                  float right, float bottom)
{
    if (!frame.texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<NineSliceSprite>();
    sprite->frame_ = frame;
    const Size& size = frame.rect.size;
    // Borders wider than the picture are cut back so the middle never turns inside out.
    sprite->left_ = std::clamp(left, 0.0f, size.width);
    // Right is limited to what left leaves over: with a picture 32 wide, left 40 becomes 32 and
    // right becomes 0.
    sprite->right_ = std::clamp(right, 0.0f, size.width - sprite->left_);
    sprite->top_ = std::clamp(top, 0.0f, size.height);
    sprite->bottom_ = std::clamp(bottom, 0.0f, size.height - sprite->top_);
    sprite->setContentSize(size);
    return sprite;
}

NineSliceSprite::NineSliceSprite()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void NineSliceSprite::setAliased(bool aliased)
{
    if (frame_.texture) {
        // The setting belongs to the texture, so whatever else draws with the same texture object
        // changes too.
        frame_.texture->setAliased(aliased);
    }
}

void NineSliceSprite::draw(Renderer& renderer, const DrawState& state)
{
    if (!frame_.texture || state.opacity == 0) {
        return;
    }
    const Size& size = getContentSize();
    float l = left_, r = right_, b = bottom_, t = top_;
    // Only the drawn borders shrink, not left_ and right_: borders 20 and 40 in a width of 30 give
    // k = 0.5, so 10 and 20, and the middle column has no width.
    if (l + r > size.width && l + r > 0) {
        float k = size.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > size.height && b + t > 0) {
        float k = size.height / (b + t);
        b *= k;
        t *= k;
    }
    // Columns and rows in local units (x left to right, y bottom to top) and in texture
    // coordinates (v top to bottom).
    const float xs[4] = {0, l, size.width - r, size.width};
    const float ys[4] = {0, b, size.height - t, size.height};
    const Rect& fr = frame_.rect;
    float tw = static_cast<float>(frame_.texture->getWidth());
    float th = static_cast<float>(frame_.texture->getHeight());
    // Uses the full borders even when the drawn ones were shrunk, so a small frame shows whole
    // corners scaled down instead of cropped ones.
    const float us[4] = {fr.origin.x / tw, (fr.origin.x + left_) / tw,
                         (fr.origin.x + fr.size.width - right_) / tw,
                         (fr.origin.x + fr.size.width) / tw};
    // Listed from the bottom up to match ys. A frame 32 high at the top of a texture 64 high, with
    // top 8 and bottom 4, gives 0.5, 0.4375, 0.125 and 0.
    const float vs[4] = {(fr.origin.y + fr.size.height) / th,
                         (fr.origin.y + fr.size.height - bottom_) / th, (fr.origin.y + top_) / th,
                         fr.origin.y / th};
    Color4B color(state.color, state.opacity);
    const Transform& m = state.transform;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Leaves out cells without area, such as the edges of a border of 0.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) {
                continue;
            }
            Vertex quad[4] = {
                {m.apply(Vec2(xs[col], ys[row])), color, Vec2(us[col], vs[row])},
                {m.apply(Vec2(xs[col + 1], ys[row])), color, Vec2(us[col + 1], vs[row])},
                {m.apply(Vec2(xs[col + 1], ys[row + 1])), color, Vec2(us[col + 1], vs[row + 1])},
                {m.apply(Vec2(xs[col], ys[row + 1])), color, Vec2(us[col], vs[row + 1])},
            };
            renderer.drawQuad(frame_.texture.get(), quad, blend_);
        }
    }
}
