#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Timeline;
class Widget;
}  // namespace engine

/// The slot machine's video offer: coins for a video (n = 0: 15, else 30).
class SpinVideoLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(SpinVideoLayer)
    static SpinVideoLayer* createWithNumber(int n);
    bool initWithNumber(int n);

    /// The video was watched to the end: the coins, then the offer closes.
    void playVideoCallBack();
    void closeOffer();

    int getNumber() const { return number_; }
    int coins() const { return number_ == 0 ? 15 : 30; }

    static constexpr int kRewardZ = 1000;
    static constexpr float kCloseDelay = 0.4f;
    static constexpr float kRewardShownSeconds = 3;

private:
    int number_ = 0;
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Widget* panel_ = nullptr;
    engine::Button* videoButton_ = nullptr;
    bool closing_ = false;
    bool paid_ = false;
};
