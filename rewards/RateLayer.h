#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}  // namespace engine

/// The rating dialog, shown by the map now and then in place of a level
/// start dialog; closing it opens that start dialog. It removes itself
/// after its close animation.
class RateLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(RateLayer)
    static RateLayer* create();
    ~RateLayer() override;
    bool init() override;

    // The buttons' work, run on release after the common feedback.
    void onRate();   // "Button_4"
    void onClose();  // "Button_1"

    static constexpr float kIdleDelay = 1.75f;
    static constexpr float kCloseDelay = 0.4f;
    static constexpr int kStartDialogZ = 10000;
    /// The map's tag of the level start dialog, so its back key finds it.
    static constexpr int kStartDialogTag = 1;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    bool closing_ = false;
};
