#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rewards/GetRewardLayers.h"

/// The twelve daily tasks; each has the progress key NAME + "_TASK" and the
/// claimed flag NAME + "_FINISH".
enum class TaskType : int {
    COMPLETE_LEVEL = 0,
    SAVE_BIRDS = 1,
    GET_WATER = 2,
    CLEAR_BUBBLES = 3,
    USE_COLOR_PORP = 4,
    USE_BOMB_PROP = 5,
    USE_VINE_PROP = 6,
    WATCH_VIDEO = 7,
    PLAY_SLOT_MACHINE = 8,
    BUY_PROPS = 9,
    DROP_BUBBLES = 10,
    COMPLETE_ALL = 11,
};

/// The four tiered achievements; progress under NAME + "_ACHIEVE", the tier
/// reached under NAME + "_ACHIEVE_DEGREE".
enum class AchievementType : int {
    COMPLETE_LEVEL = 0,
    GET_STARS = 1,
    USE_PROPS = 2,
    LOGIN = 3,
};

/// One daily task as the game defines it.
struct TaskDefinition {
    TaskType type;
    const char* name;  // key stem
    int target;
    const char* text;  // nullptr: never shown
    const char* icon;  // sprite frame
    REWARD_TYPE reward;
    int amount;
};

/// One achievement and its tiers.
struct AchievementDefinition {
    AchievementType type;
    const char* name;
    std::vector<int> targets;  // per tier
    std::vector<int> coins;    // per tier
    const char* textFormat;    // formatted with the tier's target
    const char* icon;
    int lastTier() const { return static_cast<int>(targets.size()) - 1; }
};

struct TaskInformation {
    int target = 0;
    int progress = 0;
    bool claimed = false;
};

struct AchievementInformation {
    int target = 0;    // of tier min(degree, lastTier)
    int progress = 0;
    int degree = 0;    // tiers claimed; lastTier + 1 once all are
    int lastTier = 0;
};

/// What a claim pays.
struct TaskReward {
    REWARD_TYPE kind;
    int amount;
};

/// Daily tasks and achievements, counted in the key-value store; nothing is
/// kept in memory. The rest of the game feeds it through addTask and
/// addAchievement.
class AchievementSystem {
public:
    static AchievementSystem* getInstance();

    /// Resets the daily tasks on a new local day; true when it reset.
    bool isNewDay();
    TaskInformation getTaskInformation(TaskType type) const;
    /// Adds to today's progress, capped at the target; n below 1 adds nothing.
    void addTask(TaskType type, int n);
    AchievementInformation getAchievementInformation(AchievementType type) const;
    /// Adds to the progress, capped at the current tier's target.
    void addAchievement(AchievementType type, int n);

    /// Claims a finished task that is not claimed yet: marks it claimed and
    /// counts the claim towards COMPLETE_ALL. Nothing (and no reward) when it
    /// is not claimable, so a second tap on the same claim pays nothing.
    std::optional<TaskReward> claimTask(TaskType type);
    /// Claims the tier the caller showed (its degree); nothing when that tier
    /// is not the current one or not reached, so a double tap claims once.
    std::optional<TaskReward> claimAchievement(AchievementType type, int shownDegree);

    static const TaskDefinition* taskDefinition(TaskType type);
    static const AchievementDefinition* achievementDefinition(AchievementType type);
    /// The eleven tasks that are shown, in list order (BUY_PROPS is not).
    static const std::vector<TaskType>& displayedTasks();
    static const std::vector<AchievementType>& achievements();
    /// The text of an achievement row: the format with the shown tier's target.
    static std::string achievementText(AchievementType type);

private:
    AchievementSystem() = default;
};
