/*
 * Books a watched coin video in the store and analytics before it creates the reward, so the
 * counts do not depend on whether the reward can be shown.
 */
#include "rewards/CoinVideo.h"

#include "engine/base/KeyValueStore.h"
#include "platform/SDKUtil.h"
#include "progress/StoreKeys.h"
#include "rewards/AchievementSystem.h"
#include "rewards/GetRewardLayers.h"

namespace CoinVideo {

bool rewardWatched(engine::Node& dialog, int coins, int rewardZ) {
    SDKUtil::getInstance()->addUserEvent("video", "video_coin");
    AchievementSystem::getInstance()->addTask(TaskType::WATCH_VIDEO, 1);
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.setIntegerForKey(StoreKey::watchTimes, store.getIntegerForKey(StoreKey::watchTimes, 0) + 1);
    GetRewardLayers* reward = GetRewardLayers::createWithType(REWARD_COIN, coins);
    // The node itself is asked, so the caller must keep it alive even after it has left the scene.
    if (!dialog.isRunning()) {
        // Never shown: its own animations would otherwise hold it for ever.
        reward->cleanup();
        return false;
    }
    dialog.addChild(reward, rewardZ);
    return true;
}

}  // namespace CoinVideo
