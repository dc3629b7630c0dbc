/*
 * Counts claimable rewards by comparing progress in the key-value store with the target tables
 * below. Tasks carry a claimed flag, while achievements carry a degree that picks the tier to
 * test. Nothing is cached, so each call reflects the store at that moment.
 */
#include "progress/MapBadges.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace {

struct TaskTarget {
    const char* name;
    int target;
};

// By task kind; kind 9 (buying props) is counted but never shown.
constexpr TaskTarget kShownTasks[] = {
    {"COMPLETE_LEVEL", 3}, {"SAVE_BIRDS", 20},       {"GET_WATER", 12},     {"CLEAR_BUBBLES", 100},
    {"USE_COLOR_PORP", 1}, {"USE_BOMB_PROP", 1},     {"USE_VINE_PROP", 1},  {"WATCH_VIDEO", 3},
    {"PLAY_SLOT_MACHINE", 2}, {"DROP_BUBBLES", 500}, {"COMPLETE_ALL", 10},
};

struct AchievementTiers {
    const char* name;
    std::vector<int> targets;
};

// The stored degree indexes targets: at degree 2 COMPLETE_LEVEL needs 40, so a progress of 45
// counts.
const AchievementTiers kAchievements[] = {
    {"COMPLETE_LEVEL", {10, 20, 40, 80, 120, 160, 200}},
    {"GET_STARS", {60, 120, 240, 480}},
    {"USE_PROPS", {20, 40, 60, 80, 100, 200}},
    {"LOGIN", {7, 30}},
};

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

}  // namespace

namespace MapBadges {

int claimableTasks() {
    int count = 0;
    for (const TaskTarget& task : kShownTasks) {
        const int progress = store().getIntegerForKey(StoreKey::taskProgress(task.name).c_str(), 0);
        const bool claimed = store().getBoolForKey(StoreKey::taskFinish(task.name).c_str(), false);
        if (progress >= task.target && !claimed) ++count;
    }
    return count;
}

// An achievement adds at most one: GET_STARS at degree 0 with progress 300 has passed three tiers
// but counts once.
int claimableAchievements() {
    int count = 0;
    for (const AchievementTiers& a : kAchievements) {
        const int degree = store().getIntegerForKey(StoreKey::achieveDegree(a.name).c_str(), 0);
        const int last = static_cast<int>(a.targets.size()) - 1;
        // Also keeps the index below within targets.
        if (degree < 0 || degree > last) continue;  // every tier claimed
        const int progress = store().getIntegerForKey(StoreKey::achieveProgress(a.name).c_str(), 0);
        if (progress >= a.targets[static_cast<size_t>(std::min(degree, last))]) ++count;
    }
    return count;
}

}  // namespace MapBadges
