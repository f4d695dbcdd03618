/*
 * Draws a node's content rectangle as one untextured quad. The create functions split the given
 * colour into node colour and node opacity, but draw takes both from the DrawState it is handed,
 * along with the transform that places the corners.
 */
#include "engine/render/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color)
{
    Size size = Director::getInstance().getDesignSize();
    return create(color, size.width, size.height);
}

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height)
{
    auto layer = std::make_shared<LayerColor>();
    layer->setColor(color.rgb());
    layer->setOpacity(color.a);
    layer->setContentSize(Size(width, height));
    return layer;
}

LayerColor::LayerColor()
{
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
}

void LayerColor::draw(Renderer& renderer, const DrawState& state)
{
    if (state.opacity == 0) {
        return;
    }
    const Size& size = getContentSize();
    Color4B color(state.color, state.opacity);
    const Transform& t = state.transform;
    // Corners run counter-clockwise from the lower left, the order drawQuad's index table expects.
    Vertex quad[4] = {
        {t.apply(Vec2(0, 0)), color, Vec2()},
        {t.apply(Vec2(size.width, 0)), color, Vec2()},
        {t.apply(Vec2(size.width, size.height)), color, Vec2()},
        {t.apply(Vec2(0, size.height)), color, Vec2()},
    };
    // An opaque fill blends to the same pixels as a plain copy, which is cheaper to draw.
    BlendMode blend = blend_ == BlendMode::Alpha && state.opacity == 255 ? BlendMode::None : blend_;
    // Without a texture the vertex colour alone gives the fill, so the texture coordinates stay at
    // their default.
    renderer.drawQuad(nullptr, quad, blend);
}
