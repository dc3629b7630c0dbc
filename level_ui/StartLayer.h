#pragma once

#include <functional>

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}

/// The level start dialog the level map opens for a level button: the level
/// number and the level's goal. Play spends a life and loads the level, or,
/// with no life and no unlimited period, opens the lives dialog; close may
/// open the advert offer. The map adds it at z-order 10000 with tag 1.
class StartLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(StartLayer)
    static StartLayer* createWithLevel(int level);
    ~StartLayer() override;
    virtual bool initWithLevel(int level);
    void initUi();
    int getLevel() const { return level_; }

    // The buttons' work, run on release after the common feedback.
    void onPlay();
    void onClose();

    /// Tag and z-order of the dialogs this one opens in its place.
    static constexpr int kLivesDialogTag = 2;
    static constexpr int kAdvertOfferTag = 5;
    static constexpr int kOpenedZ = 10000;
    static constexpr int kCurtainZ = 20000;
    static constexpr float kCloseDelay = 0.4f;
    static constexpr float kLoadDelay = 1.0f;

protected:
    void onBaseTouchEnded() override;

private:
    int level_ = 0;
    engine::Node* layout_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    /// Set by the first choice (play or close): one life, one curtain.
    bool leaving_ = false;

    void playFrames(int from, int to, bool loop);
    void showGoal(int gameType);
    /// The close animation, then work and the dialog's removal.
    void closeThen(std::function<void()> work);
};
