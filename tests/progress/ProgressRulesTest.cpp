/*
 * Checks the rules for stored progress: how keys are spelled, what a win writes, the single coin
 * rescale, the repair of the current level and the choice of the next one. The tests write raw
 * keys, call one rule and read raw keys back, so a renamed key or changed value fails even if the
 * program still agrees with itself. Level 280 is the last and has cases of its own.
 */
#include "progress/ProgressRules.h"

#include "progress/StoreKeys.h"
#include "tests/progress/ProgressFixture.h"

class ProgressRulesTest : public ProgressFixture {};

TEST_F(ProgressRulesTest, KeyFormatsAreSpelledAsStored) {
    EXPECT_EQ(StoreKey::levelStar(5), "LEVEL_5_STAR");
    EXPECT_EQ(StoreKey::levelStar(280), "LEVEL_280_STAR");
    EXPECT_EQ(StoreKey::firstShowMap(1), StoreKey::FirstShowMap_1);
    EXPECT_EQ(StoreKey::firstShowMap(7), "FirstShowMap_7");
    EXPECT_EQ(StoreKey::guide(241), "guide241");
    EXPECT_EQ(StoreKey::taskProgress("USE_COLOR_PORP"), "USE_COLOR_PORP_TASK");
    EXPECT_EQ(StoreKey::taskFinish("DROP_BUBBLES"), "DROP_BUBBLES_FINISH");
    EXPECT_EQ(StoreKey::achieveProgress("LOGIN"), "LOGIN_ACHIEVE");
    EXPECT_EQ(StoreKey::achieveDegree("GET_STARS"), "GET_STARS_ACHIEVE_DEGREE");
}

// The stars of the win replace the stored ones even when they are fewer: a replay of level 5 with
// 1 star turns 3 into 1. CURR_LEVEL moves from 4 to 5 on a first win of level 5, but stays 10 when
// level 4 is won late.
TEST_F(ProgressRulesTest, WinRaisesTheCurrentLevelOnlyOnAFirstWinAboveIt) {
    const struct {
        const char* name;
        int storedCurr;    // -1: absent
        int storedStars;   // stars of the level before the win
        int level, stars;
        int expectedCurr;  // -1: still absent
    } cases[] = {
        {"fresh install wins level 1", -1, 0, 1, 2, 1},
        {"next level", 4, 0, 5, 3, 5},
        {"a replay with fewer stars", 5, 3, 5, 1, 5},
        {"an old level never won", 10, 0, 4, 2, 10},
        {"level 279 is recorded", 278, 0, 279, 1, 279},
        {"level 280 is never recorded", 279, 0, 280, 3, 279},
        {"level 280 on a fresh install", -1, 0, 280, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // each case on a store of its own
        // SetUp arrives at the same path again but deletes the old files before opening it.
        SetUp();
        store().setIntegerForKey(StoreKey::levelStar(c.level), c.storedStars);
        // An absent key stays unwritten, and the default of -1 below tells it from a stored 0.
        if (c.storedCurr >= 0) store().setIntegerForKey("CURR_LEVEL", c.storedCurr);
        ProgressRules::applyWin(c.level, c.stars);
        EXPECT_EQ(store().getIntegerForKey("CURR_LEVEL", -1), c.expectedCurr);
        EXPECT_EQ(store().getIntegerForKey(StoreKey::levelStar(c.level), -1), c.stars) << "stars overwritten";
    }
}

// The factor is 10, so 30 becomes 300. Version 1 then keeps the second call from making it 3000.
TEST_F(ProgressRulesTest, CoinsAreRescaledOnce) {
    store().setIntegerForKey("Coin", 30);
    ProgressRules::rescaleCoinsOnce();
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 300);
    EXPECT_EQ(store().getIntegerForKey("Version", 0), 1);
    ProgressRules::rescaleCoinsOnce();
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 300);
}

TEST_F(ProgressRulesTest, FreshInstallRescalesNothingButIsMarked) {
    ProgressRules::rescaleCoinsOnce();
    // The default of -1 shows that 0 was really written.
    EXPECT_EQ(store().getIntegerForKey("Coin", -1), 0);
    EXPECT_EQ(store().getIntegerForKey("Version", 0), 1);
}

// The repair only raises the value: 150 becomes 200, while 230 stays.
TEST_F(ProgressRulesTest, StarsOnLevel200RepairTheCurrentLevel) {
    store().setIntegerForKey("LEVEL_200_STAR", 2);
    store().setIntegerForKey("CURR_LEVEL", 150);
    ProgressRules::repairCurrentLevel();
    EXPECT_EQ(store().getIntegerForKey("CURR_LEVEL", 0), 200);
    store().setIntegerForKey("CURR_LEVEL", 230);
    ProgressRules::repairCurrentLevel();
    EXPECT_EQ(store().getIntegerForKey("CURR_LEVEL", 0), 230);
}

TEST_F(ProgressRulesTest, NextLevelStopsAfterTheLast) {
    EXPECT_EQ(ProgressRules::nextLevel(), 1);
    store().setIntegerForKey("CURR_LEVEL", 279);
    EXPECT_EQ(ProgressRules::nextLevel(), 280);
    store().setIntegerForKey("CURR_LEVEL", 280);
    EXPECT_EQ(ProgressRules::nextLevel(), std::nullopt);
}
