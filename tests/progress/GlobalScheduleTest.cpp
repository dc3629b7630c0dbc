/*
 * Checks a one-second counter that writes its value to the store on each tick and picks it up
 * again at start. The arguments of start are the interval and the delay, in seconds. The schedule
 * is shared static state, so a repeated start or a stop affects all its users.
 */
#include "progress/GlobalSchedule.h"

#include "tests/progress/ProgressFixture.h"

class GlobalScheduleTest : public ProgressFixture {};

TEST_F(GlobalScheduleTest, CountsSecondsAndStoresEveryTick) {
    store().setIntegerForKey("Spin_Times", 10);
    GlobalSchedule::start(1, 0);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 10);
    for (int second = 1; second <= 3; ++second) {
        runSeconds(1);
        EXPECT_EQ(GlobalSchedule::getPlayTimes(), 10 + second);
        EXPECT_EQ(store().getIntegerForKey("Spin_Times", 0), 10 + second);
    }
}

TEST_F(GlobalScheduleTest, ResetStartsTheCountAgain) {
    GlobalSchedule::start(1, 0);
    runSeconds(5);
    GlobalSchedule::reset();
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 0);
    EXPECT_EQ(store().getIntegerForKey("Spin_Times", -1), 0);
    runSeconds(2);
    EXPECT_EQ(store().getIntegerForKey("Spin_Times", -1), 2);
}

// Two starts give 4 ticks in 4 seconds, not 8. Stopping clears the running count, but the stored
// value stays at 4 for a later start.
TEST_F(GlobalScheduleTest, StopEndsTheTickAndAStartNeverDoublesIt) {
    GlobalSchedule::start(1, 0);
    GlobalSchedule::start(1, 0);
    runSeconds(4);
    EXPECT_EQ(store().getIntegerForKey("Spin_Times", 0), 4);
    GlobalSchedule::stop();
    EXPECT_EQ(GlobalSchedule::m_pSchedule, nullptr);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 0);
    runSeconds(3);
    EXPECT_EQ(store().getIntegerForKey("Spin_Times", 0), 4);
}

TEST_F(GlobalScheduleTest, TheFirstTickWaitsForTheDelay) {
    GlobalSchedule::start(1, 2);
    runSeconds(2);
    // Bounds are used in place of exact counts, so the test does not depend on whether a tick
    // falls just before or after the edge.
    EXPECT_LE(GlobalSchedule::getPlayTimes(), 1);
    runSeconds(3);
    EXPECT_GE(GlobalSchedule::getPlayTimes(), 3);
}
