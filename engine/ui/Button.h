#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Sprite;

/// A push button: normal, pressed and disabled pictures (pressed and
/// disabled fall back to normal when not given), an optional title label
/// at its centre, and touch enabled from the start. The content size is the
/// normal picture's unless a size was given with ignoreContentAdaptWithSize.
class Button : public Widget {
public:
    ENGINE_NODE_TYPE(Button)
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    /// The title label, created on first use.
    Label* getTitleRenderer();
    /// Replaces the title label (e.g. a bitmap-font label).
    void setTitleLabel(Label* label);
    /// Zooms the button a little while it is pressed.
    void setPressedActionEnabled(bool enabled) { zoomOnPress_ = enabled; }
    void setZoomScale(float scale) { zoomScale_ = scale; }

    Sprite* getRendererNormal() const { return normal_; }
    Sprite* getRendererClicked() const { return pressed_; }
    Sprite* getRendererDisabled() const { return disabled_; }

    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    Sprite* normal_ = nullptr;  // protected children
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
    bool pressedLoaded_ = false, disabledLoaded_ = false;
    float titleFontSize_ = 14;
    std::string titleFont_;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    bool loadInto(Sprite* sprite, const std::string& file, TextureResType type);
    void layoutRenderers();
    void showOnly(Sprite* sprite);
};

}  // namespace engine
