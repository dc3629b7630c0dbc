/*
 * Turns successive readings of the key-value store into running totals of coins, lives, boosters
 * and daily rewards. Each sample is compared with the remembered one and then replaces it, so the
 * first only sets a baseline. Video requests are counted separately, from method names the caller
 * passes in.
 */
#include "runner/PlaythroughTally.h"

#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace runner {

namespace {
constexpr const char* kBoosterKeys[3] = {StoreKey::PROP_COLOR, StoreKey::PROP_BOMB, StoreKey::PROP_VINE};
}  // namespace

void PlaythroughTally::sampleStore() {
    const engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    int32_t coin = store.getIntegerForKey(StoreKey::Coin, 0);
    int32_t life = store.getIntegerForKey(StoreKey::life, StoreKey::kMaxLifeDefault);
    int32_t boosters[3];
    for (int i = 0; i < 3; ++i) boosters[i] = store.getIntegerForKey(kBoosterKeys[i], 0);
    int32_t dailyDay = store.getIntegerForKey(StoreKey::LastDailyDay, 0);
    // A change in either direction counts as one reward, however many days lie between two
    // samples.
    if (sampled_ && dailyDay != dailyDay_) ++dailyRewards;
    dailyDay_ = dailyDay;
    if (sampled_) {
        // Coins going 100, 80, 130 over three samples add 20 to spent and 50 to earned.
        if (coin > coin_) coinsEarned += coin - coin_;
        if (coin < coin_) coinsSpent += coin_ - coin;
        if (life < life_) livesSpent += life_ - life;
        for (int i = 0; i < 3; ++i) {
            if (boosters[i] > boosters_[i]) boostersEarned += boosters[i] - boosters_[i];
            if (boosters[i] < boosters_[i]) boostersUsed += boosters_[i] - boosters[i];
        }
    }
    sampled_ = true;
    coin_ = coin;
    life_ = life;
    for (int i = 0; i < 3; ++i) boosters_[i] = boosters[i];
}

void PlaythroughTally::countVideoAsks(const std::vector<std::string>& methods) {
    for (const std::string& method : methods)
        if (method == "showVideo") ++videosAsked;
}

}  // namespace runner
