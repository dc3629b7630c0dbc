#pragma once

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/// Shows part of a sprite by a percentage (0..100), so a bar can fill.
/// Radial type: a clockwise sweep from twelve o'clock around the midpoint.
/// Bar type: the midpoint is where the bar grows from (per axis, 0..1) and
/// the change rate says which axes grow ((1, 0): only x). ProgressTo and
/// ProgressFromTo drive the percentage. Anchor (0.5, 0.5); the content size
/// is the sprite's.
class ProgressTimer : public Node, public PercentageTarget {
public:
    ENGINE_NODE_TYPE(ProgressTimer)
    enum class Type { RADIAL, BAR };
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return rate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    /// Clamped to 0..100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    /// The shown part of the sprite in its own space, for the bar type.
    Rect getShownRect() const;

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    void drawRadial(Renderer& renderer, const Vertex full[4]);
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    bool reverse_ = false;
    float percentage_ = 0;
};

}  // namespace engine
