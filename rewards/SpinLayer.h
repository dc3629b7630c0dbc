#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "level_ui/BaseLayer.h"
#include "rewards/GetRewardLayers.h"

namespace engine {
class Button;
class Sprite;
class TextBMFont;
class Timeline;
}  // namespace engine

/// The slot machine: three reels, a free spin a day and again after every
/// 20 minutes of running time, and a spin for a video after a losing one.
class SpinLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(SpinLayer)
    static SpinLayer* create();
    bool init() override;
    ~SpinLayer() override;
    void onExit() override;
    void update(float dt) override;

    /// Spends the spin and starts the reels towards a fresh draw.
    void spin();
    /// Draws the three results.
    void doResult();
    /// Pays (or offers) what the results show; runs when the reels stop.
    void getReward();
    /// 3 when all three results are the symbol, 1 when exactly two are.
    int hasReward(int symbol) const;
    /// 0..99 -> 0, 100..199 -> 1, 200..299 -> 2, 300..399 -> 3, else 0.
    static int getNumber(int value);
    /// The video spin was watched: spin again.
    void videoResult();
    /// The answer to whether a spin video is available.
    void hasVideo(int result);
    /// The free-spin countdown, every second while it runs.
    void updateTime(float dt);
    /// After a losing spin: another spin for a video.
    void showNoGift();

    /// What a result pays: nothing for sale pairs and video pairs (the
    /// video offer) and for no pair.
    static std::optional<std::pair<REWARD_TYPE, int>> prizeFor(const std::array<int, 3>& results);

    std::array<int, 3> results{0, 0, 0};
    bool freeSpinReady = false;
    bool videoAvailable = false;
    int countedSeconds = 0;
    bool spinning = false;

    engine::Button* getSpinButton() const { return spinButton_; }
    engine::TextBMFont* getCountdown() const { return countdown_; }
    /// The eight symbols of reel i (0..2), in strip order.
    const std::vector<engine::Sprite*>& getReel(int i) const { return reels_[static_cast<size_t>(i)]; }

    static constexpr int kFreeSpinSeconds = 1200;
    static constexpr int kSymbolsPerReel = 8;
    static constexpr float kSymbolSpacing = 140;
    static constexpr int kDialogZ = 20000;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Button* spinButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::TextBMFont* countdown_ = nullptr;
    std::array<std::vector<engine::Sprite*>, 3> reels_;
    // Made (and so paid) when the spin starts, shown when the reels stop:
    // a spin cut short by closing or by the app going away still pays.
    engine::RefPtr<GetRewardLayers> pendingReward_;
    bool entered_ = false;
    bool nativeShown_ = false;
    bool closing_ = false;

    void buildLayout();
    void buildReels(engine::Node* panel);
    void showCountdown(int counted);
    void startCountdown();
    void rollReels();
    void wrapSymbols(float dt);
    void showPrize(REWARD_TYPE kind, int amount);
    void dropPendingReward();
    void close();
};
