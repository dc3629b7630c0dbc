#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}

/// The level lost dialog, opened when the player gives up on the
/// out-of-moves dialog (or presses back on it): back to the level map,
/// retry for a life, or retry for a life and a rewarded video that gives
/// the new attempt three extra moves. Added to the host layer at z-order
/// 90000 with tag 0.
class DefeltLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(DefeltLayer)
    static DefeltLayer* create();
    ~DefeltLayer() override;
    bool init() override;
    void initUi();

    /// Advert call-backs: the video availability; the video was watched.
    void hasVideoCallback(int available);
    void playVideoCallBack();

    // The buttons' work, run on release after the common feedback.
    void onMap();
    void onRetry();
    void onVideoRetry();

    int level = 0;
    engine::Node* layout = nullptr;
    engine::Node* panel = nullptr;
    engine::Button* mapButton = nullptr;
    engine::Button* retryButton = nullptr;
    engine::Button* videoRetryButton = nullptr;

    static constexpr float kButtonsAfter = 1.0f;
    static constexpr float kLeaveAfter = 1.0f;
    static constexpr float kLivesDialogAfter = 0.4f;
    static constexpr int kLivesDialogZ = 100000;
    static constexpr int kCurtainZ = 20000;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Timeline* timeline_ = nullptr;
    /// Set once the player has chosen a way out: one curtain, one life.
    bool leaving_ = false;

    void playFrames(int from, int to, bool loop);
    /// With no life and no unlimited period: the lives dialog opens over
    /// this one (which stays) and true is returned.
    bool offerLivesInstead(engine::Button* pressed);
    /// The curtain, then, a second later, the level again for a life.
    void retryLevel(bool extraSteps);
};
