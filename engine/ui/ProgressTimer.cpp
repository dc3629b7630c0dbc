#include "engine/ui/ProgressTimer.h"

#include <algorithm>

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

ProgressTimer::~ProgressTimer() = default;

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    if (sprite) {
        setContentSize(sprite->getContentSize());
        sprite->updateDisplayedOpacity(getDisplayedOpacity());
        sprite->updateDisplayedColor(getDisplayedColor());
    }
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    rate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.f, 100.f); }

Rect ProgressTimer::getShownRect() const {
    Size s = getContentSize();
    float alpha = percentage_ / 100.f;
    if (reverse_) alpha = 1 - alpha;
    // Per axis: a rate of 0 keeps the axis whole; 1 grows it with the
    // percentage, outwards from the midpoint.
    float ex = 1 - rate_.x * (1 - alpha);
    float ey = 1 - rate_.y * (1 - alpha);
    float x0 = midpoint_.x - midpoint_.x * ex, x1 = midpoint_.x + (1 - midpoint_.x) * ex;
    float y0 = midpoint_.y - midpoint_.y * ey, y1 = midpoint_.y + (1 - midpoint_.y) * ey;
    return Rect(x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height);
}

void ProgressTimer::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (sprite_) sprite_->updateDisplayedOpacity(getDisplayedOpacity());
}

void ProgressTimer::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (sprite_) sprite_->updateDisplayedColor(getDisplayedColor());
}

namespace {
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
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
        if (percentage_ <= 0 && !reverse_) return;
        Size s = getContentSize();
        if (s.width <= 0 || s.height <= 0) return;
        Rect r = getShownRect();
        float fx0 = r.getMinX() / s.width, fx1 = r.getMaxX() / s.width;
        float fy0 = r.getMinY() / s.height, fy1 = r.getMaxY() / s.height;
        if (fx1 <= fx0 || fy1 <= fy0) return;
        // Corners of the full quad: bl, br, tl, tr; cut both edges.
        Vertex bottomL = lerp(full[0], full[1], fx0), bottomR = lerp(full[0], full[1], fx1);
        Vertex topL = lerp(full[2], full[3], fx0), topR = lerp(full[2], full[3], fx1);
        Vertex quad[4] = {lerp(bottomL, topL, fy0), lerp(bottomR, topR, fy0), lerp(bottomL, topL, fy1),
                          lerp(bottomR, topR, fy1)};
        renderer.drawQuad(sprite_->getTexture(), sprite_->getProgramState(), sprite_->getBlendMode(), quad);
    } else {
        renderer.drawQuad(sprite_->getTexture(), sprite_->getProgramState(), sprite_->getBlendMode(), full);
    }
}

}  // namespace engine
