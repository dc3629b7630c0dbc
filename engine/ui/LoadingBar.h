#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

/// A bar that shows a percentage of its picture, growing from the left
/// (direction LEFT) or from the right (RIGHT). Anchor (0.5, 0.5).
class LoadingBar : public Widget {
public:
    ENGINE_NODE_TYPE(LoadingBar)
    enum class Direction { LEFT, RIGHT };
    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, TextureResType type = TextureResType::LOCAL, float percent = 0);
    bool init() override;
    ~LoadingBar() override;

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    /// Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    Sprite* getVirtualRenderer() const { return sprite_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    Sprite* sprite_ = nullptr;  // retained; drawn cut by draw()
    float percent_ = 100;
    Direction direction_ = Direction::LEFT;
};

}  // namespace engine
