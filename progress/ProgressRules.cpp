/*
 * Moves the stored player forward after a win, and mends or converts values already in the store.
 * The functions hold no state between calls. CURR_LEVEL links them: recordFirstWin and
 * repairCurrentLevel can raise it, and nextLevel derives the level to play from it.
 */
#include "progress/ProgressRules.h"

#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace ProgressRules {

namespace {
engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
constexpr int kHighestRecordedWin = 279;
}  // namespace

void applyWin(int level, int stars) {
    // A first win is recognised by the level having no stars yet, so this must run before
    // recordStars writes them.
    recordFirstWin(level);
    recordStars(level, stars);
}

bool recordFirstWin(int level) {
    if (store().getIntegerForKey(StoreKey::levelStar(level), 0) == 0 &&
        store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) < level &&
        level <= kHighestRecordedWin) {
        store().setIntegerForKey(StoreKey::CURR_LEVEL, level);
        return true;
    }
    return false;
}

void recordStars(int level, int stars) { store().setIntegerForKey(StoreKey::levelStar(level), stars); }

void repairCurrentLevel() {
    if (store().getIntegerForKey(StoreKey::levelStar(200), 0) != 0 &&
        store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) <= 199) {
        store().setIntegerForKey(StoreKey::CURR_LEVEL, 200);
    }
}

void rescaleCoinsOnce() {
    // Once the mark is 1 a further call changes nothing: 25 coins become 250, not 2500.
    if (store().getIntegerForKey(StoreKey::Version, 0) != 1) {
        store().setIntegerForKey(StoreKey::Version, 1);
        store().setIntegerForKey(StoreKey::Coin, store().getIntegerForKey(StoreKey::Coin, 0) * 10);
    }
}

std::optional<int> nextLevel() {
    const int next = store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) + 1;
    if (next > StoreKey::kLastLevel) return std::nullopt;
    return next;
}

}  // namespace ProgressRules
