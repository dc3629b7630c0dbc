#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "level_ui/BaseLayer.h"
#include "rewards/GetRewardLayers.h"

namespace engine {
class Button;
class Timeline;
}  // namespace engine

/// The seven-day daily reward, claimed by itself when it opens on a day
/// whose reward is still to take.
class DailyLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(DailyLayer)
    static DailyLayer* create();
    bool init() override;
    ~DailyLayer() override;

    /// Takes today's reward: the store is written at once, the reward shows
    /// 1.5 s later.
    void claim();
    void closeDialog();

    struct DayReward {
        REWARD_TYPE kind;
        int amount;
        const char* analytics;
    };
    /// The rewards of day w (0..6) of the cycle, in the order shown.
    static std::vector<DayReward> rewardsOfDay(int w);

    bool claimedHere = false;

    static constexpr int kDays = 7;
    static constexpr float kClaimDelay = 1.5f;
    static constexpr float kRewardDelay = 1.5f;
    static constexpr float kCloseDelay = 0.4f;
    static constexpr int kRewardZ = 20000;
    /// A list of rewards shows one after the other, this far apart.
    static constexpr float kListStep = 3;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    // Made (and so paid) by the claim, shown when its moment comes.
    std::vector<engine::RefPtr<GetRewardLayers>> pending_;
    bool closing_ = false;

    void buildLayout();
    void showMarks(int continueDay, bool ready);
    void showPending();
    void dropPending();
};
