/*
 * Builds one reward record, its kind and amount filled in during creation.
 */
#include "rewards/GetReward.h"

GetReward* GetReward::create(REWARD_TYPE kind, int amount) {
    return engine::createWith(new GetReward(), [kind, amount](GetReward& reward) {
        reward.kind = kind;
        reward.amount = amount;
        return true;
    });
}
