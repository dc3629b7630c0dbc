/*
 * Checks the clock selectors, the leap year rule and the stored date code that tells whether
 * something was already done today. The time comes from the simulated device clock, so a test sets
 * the moment it wants to read.
 */
#include "progress/TimeRecorder.h"

#include "tests/progress/ProgressFixture.h"

class TimeRecorderTest : public ProgressFixture {};

// Days of the year count from 1: 31 + 28 + 31 + 30 + 3 = 123. Selectors outside 1 to 8 give 0.
TEST_F(TimeRecorderTest, SelectorsReadTheLocalClock) {
    setClock("2019-05-03T14:25:36");  // a Friday, the 123rd day of 2019
    const struct {
        int selector;
        int expected;
    } cases[] = {{1, 2019}, {2, 5}, {3, 123}, {4, 3}, {5, 5}, {6, 14}, {7, 25}, {8, 36}, {0, 0}, {9, 0}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(TimeRecorder::getCurrentTime(c.selector), c.expected) << "selector " << c.selector;
    }
    EXPECT_EQ(TimeRecorder::getCurrentDayOfYear(), 123);
    EXPECT_EQ(TimeRecorder::getCurrentDayOfWeek(), 5);
}

TEST_F(TimeRecorderTest, LeapYearsFollowTheGregorianRule) {
    const struct {
        int year;
        bool leap;
    } cases[] = {{2000, true}, {2016, true}, {2020, true}, {1900, false}, {2019, false}, {2100, false}};
    for (const auto& c : cases) EXPECT_EQ(TimeRecorder::isLeapYear(c.year), c.leap) << c.year;
}

TEST_F(TimeRecorderTest, SameDateHoldsForTheRestOfTheDayOnly) {
    setClock("2019-05-03T08:00:00");
    EXPECT_FALSE(TimeRecorder::isSameDate("Spin_Reward_Last_Date")) << "a key never written never matches";

    TimeRecorder::recordCurrentDate("Spin_Reward_Last_Date");
    // The code is year * 1000 + day of the year, here 2019 * 1000 + 123.
    EXPECT_EQ(store().getIntegerForKey("Spin_Reward_Last_Date", 0), 2019123);
    EXPECT_TRUE(TimeRecorder::isSameDate("Spin_Reward_Last_Date"));

    setClock("2019-05-03T23:59:59");
    EXPECT_TRUE(TimeRecorder::isSameDate("Spin_Reward_Last_Date"));
    // One second later it is day 124, so the code no longer matches.
    engine::DeviceClock::getInstance().advance(1);
    EXPECT_FALSE(TimeRecorder::isSameDate("Spin_Reward_Last_Date"));

    setClock("2020-05-02T12:00:00");  // day 123 of a leap year: another date code
    EXPECT_FALSE(TimeRecorder::isSameDate("Spin_Reward_Last_Date"));
}
