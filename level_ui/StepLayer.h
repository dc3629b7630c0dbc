#pragma once

#include <functional>
#include <string>

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}
class BubbleClear;

/// The out-of-moves dialog the board opens when its moves run out before
/// the goal is met: 5 more moves for 250 coins, 5 more moves for a rewarded
/// video (once per level), or give up, which opens the level lost dialog.
/// The board adds it to the host layer at z-order 40000 with tag 1.
class StepLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(StepLayer)
    static StepLayer* createWithType(int gameType, const std::string& goalText);
    ~StepLayer() override;
    virtual bool initWithType(int type, const std::string& goalText);
    void initUi();

    /// Advert call-backs: the video availability; the video was watched.
    void hasVideoCallback(int available);
    void playVideoCallBack();

    // The buttons' work, run on release after the common feedback.
    void onGiveUp();
    void onBuyMoves();
    void onWatchVideo();

    int gameType = 0;
    std::string goalText;
    engine::Node* layout = nullptr;
    engine::Button* giveUpButton = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Button* videoButton = nullptr;

    static constexpr int kPrice = 250;
    static constexpr int kMoves = 5;
    static constexpr float kCloseDelay = 0.5f;
    static constexpr int kLostDialogTag = 0;
    static constexpr int kLostDialogZ = 90000;
    static constexpr int kShopTag = 2;
    static constexpr int kShopZ = 999999;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Timeline* timeline_ = nullptr;
    engine::Node* offers_ = nullptr;
    /// Set by the first choice that closes the dialog.
    bool closing_ = false;

    void playFrames(int from, int to, bool loop);
    /// The close animation; at 0.5 s work, then the dialog's removal.
    void closeThen(std::function<void()> work);
    /// The level goes on with five moves.
    void continueLevel(bool byVideo);
    /// Where the level's dialogs go: the host layer, else this dialog's parent.
    engine::Node* host() const;
    static BubbleClear* board();
};
