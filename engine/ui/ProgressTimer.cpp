/*
 * Draws part of a sprite according to a percentage. The sprite is held by reference and is not a
 * child, so displayed opacity and colour are forwarded to it by hand. draw() asks the sprite for
 * its full quad and then either cuts that quad to getShownRect() for a bar or passes it to
 * drawRadial(), which builds a triangle fan. Both work in fractions of the quad, so the node's
 * transform is already in the corners they mix.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createWith(new ProgressTimer(), [&](ProgressTimer& p) {
        if (!p.init()) return false;
        p.setAnchorPoint(Vec2(0.5f, 0.5f));
        p.setSprite(sprite);
        return true;
    });
}

// Defined here because the header only forward declares Sprite, and destroying the RefPtr member
// needs the full type.
ProgressTimer::~ProgressTimer() = default;

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // A null sprite is accepted: the old content size stays and draw() returns early.
    if (sprite) {
        setContentSize(sprite->getContentSize());
        sprite->updateDisplayedOpacity(getDisplayedOpacity());
        sprite->updateDisplayedColor(getDisplayedColor());
    }
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // The border search in drawRadial() and the rectangle in getShownRect() both rely on a
    // midpoint inside the unit square.
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    rate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.f, 100.f); }

Rect ProgressTimer::getShownRect() const {
    Size s = getContentSize();
    float alpha = percentage_ / 100.f;
    // Reversed, the bar shows the rest: 25 percent shows three quarters.
    if (reverse_) alpha = 1 - alpha;
    // Per axis: a rate of 0 keeps the axis whole; 1 grows it with the
    // percentage, outwards from the midpoint.
    float ex = 1 - rate_.x * (1 - alpha);
    float ey = 1 - rate_.y * (1 - alpha);
    // Each side of the midpoint shrinks in proportion. With rate 1 at 25 percent, ex is 0.25: a
    // midpoint of 0 gives 0 to 0.25, and a midpoint of 0.5 gives 0.375 to 0.625.
    float x0 = midpoint_.x - midpoint_.x * ex, x1 = midpoint_.x + (1 - midpoint_.x) * ex;
    float y0 = midpoint_.y - midpoint_.y * ey, y1 = midpoint_.y + (1 - midpoint_.y) * ey;
    return Rect(x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height);
}

void ProgressTimer::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first, since it updates the displayed value that is passed on.
    Node::updateDisplayedOpacity(parentOpacity);
    if (sprite_) sprite_->updateDisplayedOpacity(getDisplayedOpacity());
}

void ProgressTimer::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (sprite_) sprite_->updateDisplayedColor(getDisplayedColor());
}

namespace {
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    // Fields other than position and texture coordinates are taken from a.
    Vertex v = a;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.z = a.z + (b.z - a.z) * t;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    return v;
}
}  // namespace

void ProgressTimer::draw(Renderer& renderer, const Mat4& transform) {
    if (!sprite_ || !sprite_->getTexture()) return;
    sprite_->updateDisplayedOpacity(getDisplayedOpacity());
    sprite_->updateDisplayedColor(getDisplayedColor());
    Vertex full[4];
    sprite_->computeQuad(transform, full);
    if (type_ == Type::BAR) {
        // A reversed bar is full at 0 percent, so only the forward one can stop here.
        if (percentage_ <= 0 && !reverse_) return;
        Size s = getContentSize();
        if (s.width <= 0 || s.height <= 0) return;
        // The shown part as fractions of the drawn (possibly trimmed) picture.
        Rect r = getShownRect();
        Rect pic = sprite_->getPictureRect();
        if (pic.size.width <= 0 || pic.size.height <= 0) return;
        // Maps a coordinate in the node's space to a share of the picture. For a picture starting
        // at 10 and 80 wide, a shown range of 0 to 50 becomes 0 to 0.5, the first value being
        // clamped up from below zero.
        auto fraction = [](float v, float lo, float size) { return std::clamp((v - lo) / size, 0.f, 1.f); };
        float fx0 = fraction(r.getMinX(), pic.getMinX(), pic.size.width);
        float fx1 = fraction(r.getMaxX(), pic.getMinX(), pic.size.width);
        float fy0 = fraction(r.getMinY(), pic.getMinY(), pic.size.height);
        float fy1 = fraction(r.getMaxY(), pic.getMinY(), pic.size.height);
        // The shown part may fall wholly in the trimmed margin, which leaves nothing to draw.
        if (fx1 <= fx0 || fy1 <= fy0) return;
        // Corners of the full quad: bl, br, tl, tr; cut both edges.
        Vertex bottomL = lerp(full[0], full[1], fx0), bottomR = lerp(full[0], full[1], fx1);
        Vertex topL = lerp(full[2], full[3], fx0), topR = lerp(full[2], full[3], fx1);
        Vertex quad[4] = {lerp(bottomL, topL, fy0), lerp(bottomR, topR, fy0), lerp(bottomL, topL, fy1),
                          lerp(bottomR, topR, fy1)};
        renderer.drawQuad(sprite_->getTexture(), sprite_->getProgramState(), sprite_->getBlendMode(), quad);
    } else {
        drawRadial(renderer, full);
    }
}

void ProgressTimer::drawRadial(Renderer& renderer, const Vertex full[4]) {
    // A clockwise sweep from twelve o'clock around the midpoint: a fan from
    // the midpoint through the rectangle's edge at the sweep's start, every
    // corner it passes, and its end. Between corners the edge is straight,
    // so the fan is exact.
    float alpha = percentage_ / 100.f;
    if (alpha <= 0) return;
    const float sweep = alpha * 2 * kPi;
    Vec2 m = midpoint_;
    // Point on the unit square's border in direction angle (0 = up, clockwise).
    auto border = [&](float angle) {
        Vec2 d(std::sin(angle), std::cos(angle));
        float t = 1e9f;
        // Finds how far the ray can go before it meets the nearest edge. Edges almost parallel to
        // the ray are skipped, which avoids dividing by nearly zero, and the final clamp removes
        // rounding beyond the square.
        if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
        return Vec2(std::clamp(m.x + d.x * t, 0.f, 1.f), std::clamp(m.y + d.y * t, 0.f, 1.f));
    };
    auto angleOf = [&](Vec2 p) {
        // Swapping the usual atan2 arguments measures from up and clockwise, to match border().
        // From the centre, corner (1, 0) gives 135 degrees, and (0, 0) gives -135, which becomes
        // 225.
        float a = std::atan2(p.x - m.x, p.y - m.y);
        return a < 0 ? a + 2 * kPi : a;
    };
    std::vector<std::pair<float, Vec2>> points{{0.f, border(0)}};
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float a = angleOf(corner);
        // An angle of 0 means the corner lies straight above the midpoint or on it, where the
        // start point already serves.
        if (a > 0 && a < sweep) points.push_back({a, corner});
    }
    points.push_back({sweep, border(sweep)});
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto at = [&](Vec2 f) {  // bilinear over the full quad (bl, br, tl, tr)
        const auto& mix = lerpVertex;
        return mix(mix(full[0], full[1], f.x), mix(full[2], full[3], f.x), f.y);
    };
    std::vector<Vertex> vertices{at(m)};
    std::vector<uint16_t> indices;
    for (auto& p : points) vertices.push_back(at(p.second));
    // Vertex 0 is the midpoint and each triangle joins it to two neighbouring border points, hence
    // the sort by angle. At 25 percent around the centre the border points are top middle, top
    // right corner and right middle, giving two triangles.
    for (size_t i = 1; i + 1 < vertices.size(); ++i) indices.insert(indices.end(), {0, uint16_t(i), uint16_t(i + 1)});
    renderer.drawTriangles(sprite_->getTexture(), sprite_->getProgramState(), sprite_->getBlendMode(), vertices.data(),
                           vertices.size(), indices.data(), indices.size());
}

}  // namespace engine
