/*
 * Checks the daily tasks and the tiered achievements, mostly through their raw store keys. A task
 * gathers progress up to its target, can then be claimed once, and its claim adds one to
 * COMPLETE_ALL; isNewDay clears all of this when the date changes. An achievement keeps its
 * progress over days, and a claim moves its degree on to the next tier, which sets a new target.
 */
#include "rewards/AchievementSystem.h"

#include "tests/progress/ProgressFixture.h"

namespace {

// ProgressFixture does not reset this instance between tests, so a value held in it would outlive
// the store it came from.
AchievementSystem& tasks() { return *AchievementSystem::getInstance(); }

class AchievementSystemTest : public ProgressFixture {};

// Key stems without their suffix. A new task has to be added here too, or the reset test will not
// look at it.
const char* const kAllTasks[] = {"COMPLETE_LEVEL", "SAVE_BIRDS", "GET_WATER", "CLEAR_BUBBLES",
                                 "USE_COLOR_PORP", "USE_BOMB_PROP", "USE_VINE_PROP", "WATCH_VIDEO",
                                 "PLAY_SLOT_MACHINE", "BUY_PROPS", "COMPLETE_ALL", "DROP_BUBBLES"};

// Writes values other than the cleared ones, so the test can tell a reset from keys that were
// never touched.
void fillEveryTask() {
    for (const char* name : kAllTasks) {
        engine::KeyValueStore::getInstance().setIntegerForKey(std::string(name) + "_TASK", 1);
        engine::KeyValueStore::getInstance().setBoolForKey(std::string(name) + "_FINISH", true);
    }
}

}  // namespace

TEST_F(AchievementSystemTest, ANewDayClearsEveryTaskButNoAchievement) {
    setClock("2019-03-10T23:59:00");
    EXPECT_TRUE(tasks().isNewDay()) << "first ever";
    EXPECT_FALSE(tasks().isNewDay()) << "same day";
    fillEveryTask();
    store().setIntegerForKey("LOGIN_ACHIEVE", 5);
    store().setIntegerForKey("LOGIN_ACHIEVE_DEGREE", 1);

    // Only 90 seconds have passed, but the date is another one: the calendar day counts, not 24
    // hours.
    setClock("2019-03-11T00:00:30");
    EXPECT_TRUE(tasks().isNewDay());
    for (const char* name : kAllTasks) {
        // The defaults here and below are the opposite of what is expected, so the reset has to
        // write 0 and false; a missing key would fail.
        EXPECT_EQ(store().getIntegerForKey(std::string(name) + "_TASK", -1), 0) << name;
        EXPECT_FALSE(store().getBoolForKey(std::string(name) + "_FINISH", true)) << name;
    }
    // Day marks count from 0: 11 March is day 31 + 28 + 11 = 70 of the year, so its mark is 69.
    EXPECT_EQ(store().getIntegerForKey("LastLoginDay", -1), 69);
    EXPECT_EQ(store().getIntegerForKey("LOGIN_ACHIEVE", 0), 5);
    EXPECT_EQ(store().getIntegerForKey("LOGIN_ACHIEVE_DEGREE", 0), 1);
}

TEST_F(AchievementSystemTest, OnTheFirstOfJanuaryEveryCallResets) {
    // Day mark 0 is also "never": the reset cannot tell that it already ran.
    setClock("2020-01-01T09:00:00");
    EXPECT_TRUE(tasks().isNewDay());
    tasks().addTask(TaskType::COMPLETE_LEVEL, 2);
    EXPECT_TRUE(tasks().isNewDay());
    EXPECT_EQ(tasks().getTaskInformation(TaskType::COMPLETE_LEVEL).progress, 0);
    // The mark is now 1, which differs from "never", so the second call sees that the reset has
    // run.
    setClock("2020-01-02T09:00:00");
    EXPECT_TRUE(tasks().isNewDay());
    EXPECT_FALSE(tasks().isNewDay());
}

TEST_F(AchievementSystemTest, TaskProgressIsCappedAtItsTarget) {
    for (int win = 0; win < 3; ++win) tasks().addTask(TaskType::COMPLETE_LEVEL, 1);
    TaskInformation info = tasks().getTaskInformation(TaskType::COMPLETE_LEVEL);
    EXPECT_EQ(info.progress, 3);
    EXPECT_EQ(info.target, 3);
    tasks().addTask(TaskType::COMPLETE_LEVEL, 1);
    EXPECT_EQ(tasks().getTaskInformation(TaskType::COMPLETE_LEVEL).progress, 3);

    tasks().addTask(TaskType::DROP_BUBBLES, 480);
    // 480 + 480 would be 960; the target of 500 is stored instead.
    tasks().addTask(TaskType::DROP_BUBBLES, 480);
    EXPECT_EQ(store().getIntegerForKey("DROP_BUBBLES_TASK", 0), 500);
    tasks().addTask(TaskType::CLEAR_BUBBLES, 2147483647);
    EXPECT_EQ(store().getIntegerForKey("CLEAR_BUBBLES_TASK", 0), 100);
    // Progress only grows.
    tasks().addTask(TaskType::SAVE_BIRDS, 4);
    // Zero and negative amounts change nothing, so the 4 stays.
    tasks().addTask(TaskType::SAVE_BIRDS, -3);
    tasks().addTask(TaskType::SAVE_BIRDS, 0);
    EXPECT_EQ(store().getIntegerForKey("SAVE_BIRDS_TASK", 0), 4);
    // Counted under its own key, never another task's.
    tasks().addTask(TaskType::BUY_PROPS, 1);
    EXPECT_EQ(store().getIntegerForKey("BUY_PROPS_TASK", 0), 1);
    EXPECT_EQ(store().getIntegerForKey("COMPLETE_ALL_TASK", 0), 0);
}

TEST_F(AchievementSystemTest, AClaimPaysOnceAndCountsTowardsCompleteAll) {
    EXPECT_FALSE(tasks().claimTask(TaskType::SAVE_BIRDS)) << "not finished";
    // 20 is enough to finish this task, and the claim that follows sets its _FINISH flag. The flag
    // makes the second claim fail, and a failed claim does not count towards COMPLETE_ALL.
    tasks().addTask(TaskType::SAVE_BIRDS, 20);
    auto reward = tasks().claimTask(TaskType::SAVE_BIRDS);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->kind, REWARD_COIN);
    EXPECT_EQ(reward->amount, 5);
    EXPECT_TRUE(store().getBoolForKey("SAVE_BIRDS_FINISH", false));
    EXPECT_EQ(store().getIntegerForKey("COMPLETE_ALL_TASK", 0), 1);
    EXPECT_FALSE(tasks().claimTask(TaskType::SAVE_BIRDS)) << "a second tap";
    EXPECT_EQ(store().getIntegerForKey("COMPLETE_ALL_TASK", 0), 1);
    EXPECT_FALSE(tasks().claimTask(TaskType::BUY_PROPS)) << "never shown, never claimed";
}

TEST_F(AchievementSystemTest, TheTaskRewardsAreTheTablesOwn) {
    struct Case {
        TaskType type;
        REWARD_TYPE kind;
        int amount;
    };
    const Case cases[] = {{TaskType::COMPLETE_LEVEL, REWARD_COIN, 2}, {TaskType::GET_WATER, REWARD_COIN, 5},
                          {TaskType::WATCH_VIDEO, REWARD_COIN, 2},    {TaskType::DROP_BUBBLES, REWARD_COIN, 2},
                          {TaskType::PLAY_SLOT_MACHINE, REWARD_THIRTY_MINUTES, 1},
                          {TaskType::COMPLETE_ALL, REWARD_TWO_HOURS, 1}};
    for (const Case& c : cases) {
        // Far above the targets, so a single call finishes the task whatever its target is.
        // COMPLETE_ALL stands last in the table so that the claims of the other five are already
        // in its count.
        tasks().addTask(c.type, 1000);
        auto reward = tasks().claimTask(c.type);
        ASSERT_TRUE(reward) << static_cast<int>(c.type);
        EXPECT_EQ(reward->kind, c.kind) << static_cast<int>(c.type);
        EXPECT_EQ(reward->amount, c.amount) << static_cast<int>(c.type);
    }
    // Five claims before it, its own claim capped at the target of 10.
    EXPECT_EQ(store().getIntegerForKey("COMPLETE_ALL_TASK", 0), 10);
}

TEST_F(AchievementSystemTest, AchievementTiers) {
    // 25 levels with tier 1 claimed: the target is tier 1's 20.
    store().setIntegerForKey("COMPLETE_LEVEL_ACHIEVE", 25);
    // The degree is the index, from 0, of the tier that can be claimed next. Degree 1 asks for 20
    // levels and degree 2 for 40, so 25 levels are enough for one claim here and not for another.
    store().setIntegerForKey("COMPLETE_LEVEL_ACHIEVE_DEGREE", 1);
    AchievementInformation info = tasks().getAchievementInformation(AchievementType::COMPLETE_LEVEL);
    EXPECT_EQ(info.target, 20);
    EXPECT_EQ(info.lastTier, 6);
    // The second argument is the tier of the row that was tapped. It has to match the stored
    // degree: once this claim has made the degree 2, asking for tier 1 again is refused.
    auto reward = tasks().claimAchievement(AchievementType::COMPLETE_LEVEL, 1);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->amount, 10);
    info = tasks().getAchievementInformation(AchievementType::COMPLETE_LEVEL);
    EXPECT_EQ(info.degree, 2);
    EXPECT_EQ(info.target, 40);
    EXPECT_EQ(info.progress, 25) << "a claim does not take progress away";
    EXPECT_EQ(AchievementSystem::achievementText(AchievementType::COMPLETE_LEVEL), "complete 40 \nlevels");
    EXPECT_FALSE(tasks().claimAchievement(AchievementType::COMPLETE_LEVEL, 2)) << "25 of 40";
    // A second tap on the row of tier 1 claims nothing more.
    EXPECT_FALSE(tasks().claimAchievement(AchievementType::COMPLETE_LEVEL, 1));

    // The last tier: claimed once, then complete.
    store().setIntegerForKey("LOGIN_ACHIEVE", 30);
    // LOGIN has the tiers 0 and 1, with targets 7 and 30. Claiming tier 1 moves the degree to 2,
    // past the last tier; the target and the text then stay at 30, and nothing more can be
    // claimed.
    store().setIntegerForKey("LOGIN_ACHIEVE_DEGREE", 1);
    reward = tasks().claimAchievement(AchievementType::LOGIN, 1);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->amount, 50);
    info = tasks().getAchievementInformation(AchievementType::LOGIN);
    EXPECT_EQ(info.degree, 2);
    EXPECT_EQ(info.target, 30);
    EXPECT_EQ(AchievementSystem::achievementText(AchievementType::LOGIN), "login 30 days \nin a row");
    EXPECT_FALSE(tasks().claimAchievement(AchievementType::LOGIN, 2));
}

// Nine days are added, but at degree 0 the cap is 7 and the rest is lost. At degree 1 the cap is
// 30, so the next day counts on from 7 to 8.
TEST_F(AchievementSystemTest, AchievementProgressIsCappedAtTheCurrentTier) {
    for (int day = 0; day < 9; ++day) tasks().addAchievement(AchievementType::LOGIN, 1);
    EXPECT_EQ(store().getIntegerForKey("LOGIN_ACHIEVE", 0), 7);
    store().setIntegerForKey("LOGIN_ACHIEVE_DEGREE", 1);
    tasks().addAchievement(AchievementType::LOGIN, 1);
    EXPECT_EQ(store().getIntegerForKey("LOGIN_ACHIEVE", 0), 8);
    // Progress goes to the achievement's own key and leaves COMPLETE_LEVEL at 0.
    tasks().addAchievement(AchievementType::GET_STARS, 3);
    EXPECT_EQ(store().getIntegerForKey("GET_STARS_ACHIEVE", 0), 3);
    EXPECT_EQ(store().getIntegerForKey("COMPLETE_LEVEL_ACHIEVE", 0), 0);
}
