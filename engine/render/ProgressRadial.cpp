/*
 * Draws a swept share of a rectangle as a fan of triangles around its centre. The percentage
 * becomes an angle, edgePoint turns the start, the corners passed and the end into points on the
 * outline, and vertexAt gives each point its colour and its place in the picture. Both create
 * functions lead to the same drawing code; whether the frame has a texture decides between picture
 * and plain colour.
 */
#include "engine/render/ProgressRadial.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The point where a ray from the centre at this angle (0 = up, growing clockwise) leaves the
// rectangle [0, w] x [0, h].
Vec2 edgePoint(float angle, float w, float h)
{
    float dx = std::sin(angle);
    float dy = std::cos(angle);
    float cx = w / 2, cy = h / 2;
    // The distances along the ray to the vertical and the horizontal side it heads for; the nearer
    // one is where it leaves. A ray parallel to a side gets 1e9, so the other wins: in 100 x 60 at
    // a quarter turn, tx = 50 gives the point (100, 30).
    float tx = std::fabs(dx) > 1e-6f ? (dx > 0 ? (w - cx) / dx : -cx / dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? (dy > 0 ? (h - cy) / dy : -cy / dy) : 1e9f;
    float t = std::min(tx, ty);
    return Vec2(cx + dx * t, cy + dy * t);
}

} // namespace

std::shared_ptr<ProgressRadial> ProgressRadial::create(const SpriteFrame& frame)
{
    if (!frame.texture) {
        return nullptr;
    }
    auto p = std::make_shared<ProgressRadial>();
    p->frame_ = frame;
    p->setContentSize(frame.rect.size);
    return p;
}

std::shared_ptr<ProgressRadial> ProgressRadial::create(const Size& size)
{
    auto p = std::make_shared<ProgressRadial>();
    p->setContentSize(size);
    return p;
}

ProgressRadial::ProgressRadial()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void ProgressRadial::setPercentage(float percent)
{
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressRadial::draw(Renderer& renderer, const DrawState& state)
{
    if (percentage_ <= 0 || state.opacity == 0) {
        return;
    }
    const Size& size = getContentSize();
    float w = size.width, h = size.height;
    float sweep = percentage_ / 100.0f * 2 * kPi;
    // Boundary points from 12 o'clock along the sweep, with every corner passed on the way.
    std::vector<float> angles{0};
    // In rising order, so the outline points stay sorted by angle. Without the corners a triangle
    // would cut straight across them. In a square at 50 percent the angles are 0, 45, 135 and 180
    // degrees, which makes three triangles.
    const float cornerAngles[4] = {std::atan2(w / 2, h / 2), kPi - std::atan2(w / 2, h / 2),
                                   kPi + std::atan2(w / 2, h / 2),
                                   2 * kPi - std::atan2(w / 2, h / 2)};
    for (float a : cornerAngles) {
        if (a < sweep) {
            angles.push_back(a);
        }
    }
    angles.push_back(sweep);

    Texture* texture = frame_.texture.get();
    float tw = texture ? static_cast<float>(texture->getWidth()) : 1;
    float th = texture ? static_cast<float>(texture->getHeight()) : 1;
    const Rect& fr = frame_.rect;
    Color4B color(state.color, state.opacity);
    const Transform& m = state.transform;
    auto vertexAt = [&](Vec2 local) {
        Vec2 uv;
        if (texture) {
            // Local y grows upwards and texture v downwards, hence 1 - local.y / h.
            uv = Vec2((fr.origin.x + local.x / w * fr.size.width) / tw,
                      (fr.origin.y + (1 - local.y / h) * fr.size.height) / th);
        }
        return Vertex{m.apply(local), color, uv};
    };
    std::vector<Vertex> vertices{vertexAt(Vec2(w / 2, h / 2))};
    for (float a : angles) {
        Vec2 p = edgePoint(a, w, h);
        if (reverse_) {
            // Mirrored before vertexAt computes the texture coordinates, so the sweep turns round
            // but the picture is not flipped.
            p.x = w - p.x; // mirrored: counter-clockwise
        }
        vertices.push_back(vertexAt(p));
    }
    std::vector<int> indices;
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    renderer.drawTriangles(texture, vertices.data(), vertices.size(), indices.data(),
                           indices.size(), BlendMode::Alpha);
}
