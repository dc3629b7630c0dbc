#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LayerColor;
class Sprite;

/// A rectangular container: size, an optional solid background colour with
/// its own opacity and an optional background picture; anchor (0, 0); touch
/// disabled until asked (then it swallows by default, so a full-screen panel
/// blocks what lies below). With clipping enabled its children are cut to
/// its rectangle.
class Panel : public Widget {
public:
    ENGINE_NODE_TYPE(Panel)
    enum class BackGroundColorType { NONE, SOLID };
    static Panel* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void setContentSize(const Size& size) override;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B bgColor_{255, 255, 255};
    uint8_t bgOpacity_ = 255;
    bool clipping_ = false;
    LayerColor* colorLayer_ = nullptr;  // protected children
    Sprite* image_ = nullptr;
    void updateBackground();
};

}  // namespace engine
