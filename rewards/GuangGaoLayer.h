#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}  // namespace engine

/// The advert offer: a frame that shows a native advert once the player has
/// won five levels and one is ready, or else the studio's promotion with its
/// own button. It removes itself after its close animation.
class GuangGaoLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(GuangGaoLayer)
    static GuangGaoLayer* create();
    ~GuangGaoLayer() override;
    bool init() override;

    // The buttons' work, run on release after the common feedback.
    void onPromotion();  // "Button_3"
    void onClose();      // "guanbi"

    /// Whether the native advert takes the promotion's place.
    bool showsNative() const { return native_; }

    static constexpr float kNativeDelay = 0.6f;
    static constexpr float kCloseDelay = 0.4f;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    bool native_ = false;
    bool closing_ = false;

    static bool nativeWanted();
    void playFrames(int start, int end);
};
