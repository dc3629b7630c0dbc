#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Sprite;
class Timeline;
}  // namespace engine

/// The shop: 5 coins for a rewarded video, within the day's three general
/// videos. Type 0 is opened from the map's coin bar, type 1 when a purchase
/// found too few coins. It removes itself after its close animation.
class ShopLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(ShopLayer)
    static ShopLayer* createWithType(int type);
    ~ShopLayer() override;
    bool initWithType(int type);
    int getType() const { return type_; }

    // The buttons' work, run on release after their feedback.
    void onVideo();  // "Button_2"
    void onClose();  // "Button_1"
    /// Advert call-backs: the video availability; the video was watched.
    void hasVideoCallback(int available);
    void playVideoCallBack();

    /// Whether the video button has turned grey (no video to watch).
    bool isVideoGreyed() const { return videoGreyed_; }

    static constexpr int kRewardCoins = 5;
    static constexpr int kRewardZ = 1000;
    static constexpr float kSlideSeconds = 1.0f / 6.0f;
    static constexpr float kSlideHeight = 2000;
    static constexpr float kNativeDelay = 1.0f;
    static constexpr float kPiecesLeaveDelay = 0.5f;
    static constexpr float kPiecesLeaveSeconds = 0.25f;
    static constexpr float kCloseDelay = 0.75f;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Button* videoButton_ = nullptr;
    int type_ = 0;
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    // The top, the background and the two side pieces around the layout.
    engine::Sprite* top_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* leftSide_ = nullptr;
    engine::Sprite* rightSide_ = nullptr;
    bool videoGreyed_ = false;

    void buildLayout();
    void addDecoration();
    void greyVideoButton();
    void playFrames(int start, int end);
};
