#pragma once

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

/// Daily tasks and achievements, counted in the key-value store.
/// Least form: the counters are not kept yet; the calls are the ones the
/// rest of the game feeds, so the real counting drops in behind them.
class AchievementSystem {
public:
    static AchievementSystem* getInstance();

    /// Resets the daily tasks on a new local day; true when it reset.
    bool isNewDay();
    void addTask(TaskType type, int n);
    void addAchievement(AchievementType type, int n);

private:
    AchievementSystem() = default;
};
