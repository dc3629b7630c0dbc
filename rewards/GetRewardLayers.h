#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "level_ui/BaseLayer.h"

/// What a reward grants.
enum REWARD_TYPE {
    REWARD_COIN = 0,
    REWARD_COLOR = 1,
    REWARD_VINE = 2,
    REWARD_BOMB = 3,
    REWARD_LIFE = 4,
    REWARD_TWO_HOURS = 5,
    REWARD_THIRTY_MINUTES = 6,
};

class GetReward;

/// The reward dialog through which every reward of the game is given. It
/// grants at creation (the store, the lives, the refresh notification), so
/// a reward is kept whatever happens to the dialog afterwards; then it shows
/// each prize for three seconds, one after another, fades out and removes
/// itself.
class GetRewardLayers : public BaseLayer {
public:
    ENGINE_NODE_TYPE(GetRewardLayers)
    static GetRewardLayers* createWithType(REWARD_TYPE kind, int amount);
    /// The rewards of the list, in order (the records are kept while the
    /// dialog lives).
    static GetRewardLayers* createWithType(const std::vector<GetReward*>& rewards);
    bool initWithType(REWARD_TYPE kind, int amount);
    bool initWithType(const std::vector<GetReward*>& rewards);

    /// Writes one reward to the store (or the lives) and posts its
    /// notification; nothing is shown.
    static void grant(REWARD_TYPE kind, int amount);
    /// The prize's amount as shown: "%d", or a single space for the
    /// unlimited-lives periods, which have no number.
    static std::string amountText(REWARD_TYPE kind, int amount);

    /// The first reward's kind and amount.
    REWARD_TYPE getKind() const { return kind_; }
    int getAmount() const { return amount_; }
    size_t rewardCount() const { return rewards_.size(); }

    /// Each prize shows for this long; the dialog then fades for kFadeSeconds.
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.7f;
    /// A single reward's whole life.
    static constexpr float kLifetime = kShowSeconds + kFadeSeconds;

private:
    bool start(bool fromList);
    /// Shows prize k (its picture, amount and the rays behind it).
    void showPrize(size_t k, bool fromList);

    REWARD_TYPE kind_ = REWARD_COIN;
    int amount_ = 0;
    std::vector<engine::RefPtr<GetReward>> rewards_;
};
