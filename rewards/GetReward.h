#pragma once

#include "engine/base/Ref.h"
#include "rewards/GetRewardLayers.h"

/// One reward of a list shown by the reward dialog: what it grants and how
/// much of it.
class GetReward : public engine::Ref {
public:
    static GetReward* create(REWARD_TYPE kind, int amount);

    REWARD_TYPE kind = REWARD_COIN;
    int amount = 0;
};
