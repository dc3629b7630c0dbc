#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}  // namespace engine

/// The video offer: 5 coins for a rewarded video, within the day's three
/// general videos. It removes itself after its close animation.
class GuangGaoVideoLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(GuangGaoVideoLayer)
    static GuangGaoVideoLayer* create();
    ~GuangGaoVideoLayer() override;
    bool init() override;

    // The buttons' work, run on release after the common feedback.
    void onWatch();  // "Button_1"
    void onClose();  // "guanbi"
    /// Advert call-back: the video was watched to the end.
    void playVideoCallBack();

    static constexpr int kRewardCoins = 5;
    static constexpr int kRewardZ = 1000;
    static constexpr float kRewardShownSeconds = 3.0f;
    static constexpr float kCloseDelay = 0.4f;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Button* closeButton_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Button* watchButton_ = nullptr;
    engine::Node* layout_ = nullptr;
    bool closing_ = false;

    void playFrames(int start, int end);
    void closeAfter(float delay);
};
