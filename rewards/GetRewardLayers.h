#pragma once

#include "engine/scene/Layer.h"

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

/// The reward dialog. For now it grants the reward at once (the store and
/// the refresh notification) and goes away when its celebration would end;
/// the celebration itself comes later.
class GetRewardLayers : public engine::Layer {
public:
    ENGINE_NODE_TYPE(GetRewardLayers)
    static GetRewardLayers* createWithType(REWARD_TYPE kind, int amount);
    bool initWithType(REWARD_TYPE kind, int amount);
    static void grant(REWARD_TYPE kind, int amount);

    REWARD_TYPE getKind() const { return kind_; }
    int getAmount() const { return amount_; }

    static constexpr float kLifetime = 3.7f;

private:
    REWARD_TYPE kind_ = REWARD_COIN;
    int amount_ = 0;
};
