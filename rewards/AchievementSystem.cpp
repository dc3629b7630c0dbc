/*
 * Keeps the daily tasks and the tiered achievements: fixed tables define targets and rewards, and
 * the store holds the player's counts. Game events enter through addTask and addAchievement, which
 * stop at the target. A claim checks the count, records itself in the store and only then returns
 * the reward; paying it out is left to the caller. isNewDay clears the tasks but leaves
 * achievements alone, so those build up across days.
 */
#include "rewards/AchievementSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/DeviceClock.h"
#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

// Listed in display order; BUY_PROPS is counted and reset but never shown.
const TaskDefinition kTasks[] = {
    {TaskType::COMPLETE_LEVEL, "COMPLETE_LEVEL", 3, "complete 3 \nlevels", "releasebird_task.png", REWARD_COIN, 2},
    {TaskType::SAVE_BIRDS, "SAVE_BIRDS", 20, "release 20 birds", "birdIcon_task.png", REWARD_COIN, 5},
    {TaskType::GET_WATER, "GET_WATER", 12, "get 12 water", "WaterIcon_task.png", REWARD_COIN, 5},
    {TaskType::CLEAR_BUBBLES, "CLEAR_BUBBLES", 100, "clean 100 red \nbubbles", "0PopColor1_task.png", REWARD_COIN, 5},
    {TaskType::USE_COLOR_PORP, "USE_COLOR_PORP", 1, "use 1 color \nbubbles", "colorBall_task.png", REWARD_COIN, 2},
    {TaskType::USE_BOMB_PROP, "USE_BOMB_PROP", 1, "use 1 bomb \nbubbles", "Bomb_task.png", REWARD_COIN, 2},
    {TaskType::USE_VINE_PROP, "USE_VINE_PROP", 1, "use 1 rattan \nbubbles", "Vine_task.png", REWARD_COIN, 2},
    {TaskType::WATCH_VIDEO, "WATCH_VIDEO", 3, "Watch video for \ncoins", "shipin_task.png", REWARD_COIN, 2},
    {TaskType::PLAY_SLOT_MACHINE, "PLAY_SLOT_MACHINE", 2, "play slot \nmachine", "spin__task.png",
     REWARD_THIRTY_MINUTES, 1},
    {TaskType::DROP_BUBBLES, "DROP_BUBBLES", 500, "drop 500 \nbubbles", "kindsofPops.png", REWARD_COIN, 2},
    {TaskType::COMPLETE_ALL, "COMPLETE_ALL", 10, "complete all \ntask", "renwu_task.png", REWARD_TWO_HOURS, 1},
    {TaskType::BUY_PROPS, "BUY_PROPS", 1, nullptr, nullptr, REWARD_COIN, 0},
};

// Targets and coins run in parallel, one entry per tier. The last tier is worked out from targets
// alone, so both lists must have the same length.
const AchievementDefinition kAchievements[] = {
    {AchievementType::COMPLETE_LEVEL, "COMPLETE_LEVEL", {10, 20, 40, 80, 120, 160, 200}, {5, 10, 15, 20, 25, 30, 50},
     "complete %d \nlevels", "releasebird_task.png"},
    {AchievementType::GET_STARS, "GET_STARS", {60, 120, 240, 480}, {5, 10, 15, 20}, "get %d stars", "TaskStar.png"},
    {AchievementType::USE_PROPS, "USE_PROPS", {20, 40, 60, 80, 100, 200}, {5, 10, 20, 30, 50, 100}, "use %d props",
     "allProp.png"},
    {AchievementType::LOGIN, "LOGIN", {7, 30}, {20, 50}, "login %d days \nin a row", "Candy_Dialy_task.png"},
};

// The suffixes keep equal names apart: COMPLETE_LEVEL is both a task and an achievement, stored
// under COMPLETE_LEVEL_TASK and COMPLETE_LEVEL_ACHIEVE.
std::string progressKey(const TaskDefinition& task) { return StoreKey::taskProgress(task.name); }
std::string finishKey(const TaskDefinition& task) { return StoreKey::taskFinish(task.name); }
std::string progressKey(const AchievementDefinition& a) { return StoreKey::achieveProgress(a.name); }
std::string degreeKey(const AchievementDefinition& a) { return StoreKey::achieveDegree(a.name); }

// The degree is one past the last tier once everything is claimed, so it is clamped before
// indexing. LOGIN at degree 2 still gives the target of tier 1, which is 30.
int tierTarget(const AchievementDefinition& a, int degree) {
    return a.targets[static_cast<size_t>(std::clamp(degree, 0, a.lastTier()))];
}

}  // namespace

AchievementSystem* AchievementSystem::getInstance() {
    static AchievementSystem* instance = new AchievementSystem();
    return instance;
}

// The result points into the static table, so it stays valid and must not be deleted. A type
// without an entry gives nullptr.
const TaskDefinition* AchievementSystem::taskDefinition(TaskType type) {
    for (const TaskDefinition& task : kTasks) {
        if (task.type == type) return &task;
    }
    return nullptr;
}

const AchievementDefinition* AchievementSystem::achievementDefinition(AchievementType type) {
    for (const AchievementDefinition& a : kAchievements) {
        if (a.type == type) return &a;
    }
    return nullptr;
}

const std::vector<TaskType>& AchievementSystem::displayedTasks() {
    // Built once, on the first call, from the entries that have a text. The order is that of
    // kTasks, not of the enum values.
    static const std::vector<TaskType> list = [] {
        std::vector<TaskType> shown;
        for (const TaskDefinition& task : kTasks) {
            if (task.text) shown.push_back(task.type);
        }
        return shown;
    }();
    return list;
}

const std::vector<AchievementType>& AchievementSystem::achievements() {
    static const std::vector<AchievementType> list = {AchievementType::COMPLETE_LEVEL, AchievementType::GET_STARS,
                                                      AchievementType::USE_PROPS, AchievementType::LOGIN};
    return list;
}

bool AchievementSystem::isNewDay() {
    // 0 doubles as "never reset": on the first day of the year (mark 0) every
    // call resets the tasks again.
    const int today = engine::DeviceClock::getInstance().localTime().tm_yday;
    const int last = store().getIntegerForKey(StoreKey::LastLoginDay, 0);
    if (last == today && last != 0) return false;
    // This runs over the whole table, so the hidden BUY_PROPS count starts again as well.
    for (const TaskDefinition& task : kTasks) store().setIntegerForKey(progressKey(task), 0);
    store().setIntegerForKey(StoreKey::LastLoginDay, today);
    for (const TaskDefinition& task : kTasks) store().setBoolForKey(finishKey(task), false);
    return true;
}

TaskInformation AchievementSystem::getTaskInformation(TaskType type) const {
    TaskInformation info;
    const TaskDefinition* task = taskDefinition(type);
    // A type without a definition reports target 0, progress 0 and not claimed.
    if (!task) return info;
    info.target = task->target;
    info.progress = store().getIntegerForKey(progressKey(*task), 0);
    info.claimed = store().getBoolForKey(finishKey(*task), false);
    return info;
}

void AchievementSystem::addTask(TaskType type, int n) {
    const TaskDefinition* task = taskDefinition(type);
    if (!task || n < 1) return;
    const TaskInformation info = getTaskInformation(type);
    // Leaving here at the target also keeps the remainder below positive.
    if (info.progress >= info.target) return;
    // Compared without the sum, which could overflow for a huge n.
    store().setIntegerForKey(progressKey(*task), n <= info.target - info.progress ? info.progress + n : info.target);
}

AchievementInformation AchievementSystem::getAchievementInformation(AchievementType type) const {
    AchievementInformation info;
    const AchievementDefinition* a = achievementDefinition(type);
    if (!a) return info;
    info.progress = store().getIntegerForKey(progressKey(*a), 0);
    info.degree = store().getIntegerForKey(degreeKey(*a), 0);
    info.lastTier = a->lastTier();
    info.target = tierTarget(*a, info.degree);
    return info;
}

void AchievementSystem::addAchievement(AchievementType type, int n) {
    const AchievementDefinition* a = achievementDefinition(type);
    if (!a || n < 1) return;
    const AchievementInformation info = getAchievementInformation(type);
    // A full tier takes no more until it is claimed. With GET_STARS at 58 of 60, adding 5 stores
    // 60 and drops the other 3; after the claim the target is 120 and counting goes on from 60.
    // Once the last tier is claimed the target stays at its value, so nothing more is added.
    if (info.progress >= info.target) return;
    store().setIntegerForKey(progressKey(*a), n <= info.target - info.progress ? info.progress + n : info.target);
}

std::optional<TaskReward> AchievementSystem::claimTask(TaskType type) {
    const TaskDefinition* task = taskDefinition(type);
    // A task without a text is never shown and so cannot be claimed either.
    if (!task || !task->text) return std::nullopt;
    const TaskInformation info = getTaskInformation(type);
    if (info.claimed || info.progress < info.target) return std::nullopt;
    // The flag goes first: whatever happens next, this claim cannot pay twice.
    store().setBoolForKey(finishKey(*task), true);
    // The target of COMPLETE_ALL is 10, the number of other shown tasks. Claiming COMPLETE_ALL
    // itself also comes through here, but its count is already full and addTask leaves it
    // unchanged.
    addTask(TaskType::COMPLETE_ALL, 1);
    return TaskReward{task->reward, task->amount};
}

std::optional<TaskReward> AchievementSystem::claimAchievement(AchievementType type, int shownDegree) {
    const AchievementDefinition* a = achievementDefinition(type);
    if (!a) return std::nullopt;
    const AchievementInformation info = getAchievementInformation(type);
    // The upper bound has to be tested separately: after the last claim the clamped target is
    // still reached, and progress alone would let the claim through again.
    if (info.degree != shownDegree || info.degree > info.lastTier || info.progress < info.target) return std::nullopt;
    // Raising the degree makes a repeated claim fail. Two taps on LOGIN tier 0 both pass 0, but
    // the second finds degree 1 stored.
    store().setIntegerForKey(degreeKey(*a), info.degree + 1);
    // info still holds the degree from before the write, so this is the claimed tier's pay: 20
    // coins for LOGIN tier 0. A negative stored degree counts as tier 0, as it does for the
    // target.
    return TaskReward{REWARD_COIN, a->coins[static_cast<size_t>(std::max(info.degree, 0))]};
}

std::string AchievementSystem::achievementText(AchievementType type) {
    const AchievementDefinition* a = achievementDefinition(type);
    if (!a) return "";
    const AchievementInformation info = getInstance()->getAchievementInformation(type);
    char text[96];
    // The format takes exactly one integer. LOGIN at degree 1 reads 30 days, and keeps that text
    // after its last claim.
    std::snprintf(text, sizeof text, a->textFormat, info.target);
    return text;
}
