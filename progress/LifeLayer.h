#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}

/// The lives dialog: a life for a rewarded video (three a day), five lives
/// or two hours of unlimited lives for coins. The caller sets fromLevel and
/// fromDefeat before adding it.
class LifeLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(LifeLayer)
    static LifeLayer* create();
    bool init() override;

    /// Advert call-backs: the video was watched; the video availability.
    void playVideoCallBack();
    void hasVideoCallback(int result);

    // The buttons' work, run on release after the common feedback.
    void onClose();
    void onBuyFiveLives();
    void onBuyTwoHours();
    void onWatchVideo();

    bool fromLevel = false;
    bool videoOffered = false;
    bool fromDefeat = false;

    static constexpr int kFiveLivesPrice = 250;
    static constexpr int kTwoHoursPrice = 400;
    static constexpr float kCloseDelay = 0.4f;
    static constexpr float kRewardShownSeconds = 3.7f;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* videoButton_ = nullptr;
    engine::Button* fiveLivesButton_ = nullptr;
    engine::Button* twoHoursButton_ = nullptr;
    bool closing_ = false;

    void buildLayout();
    void greyVideoButton();
    void playFrames(int start, int end, bool loop);
    bool buyWithCoins(int price, const char* analyticsValue, int rewardKind, int amount);
    void closeAfterReward();
    /// Where a dialog this one opens goes: its own parent.
    engine::Node* opener() const { return getParent(); }
};
