/*
 * Checks how lives come back, both while the application runs and for time spent away. LifeSystem
 * counts seconds up in timeNow: in normal mode 1800 of them give a life, and in an unlimited
 * period (isTimeOne false) they run towards the period's length. Tests write a stored state first,
 * then call lives(), which builds the single instance from that state and accounts for the time
 * since it was stored. runSeconds() moves the clock and the tick together, while setClock() moves
 * the clock alone and so stands for time away.
 */
#include "progress/LifeSystem.h"

#include "engine/base/Log.h"
#include "progress/GlobalSchedule.h"
#include "tests/progress/ProgressFixture.h"

class LifeSystemTest : public ProgressFixture {
protected:
    /// The stored state of an app that was closed at `closed` (local time).
    void closedAt(const char* closed, int lives, int timeNow, bool normalMode = true) {
        // A date that cannot be parsed fails the test and leaves this helper before anything is
        // stored.
        auto tm = engine::DeviceClock::parse(closed);
        ASSERT_TRUE(tm.has_value()) << closed;
        // Marks the store as used, so that the values below are taken over instead of a fresh
        // install's.
        store().setBoolForKey("isFirstPlayGame", false);
        store().setIntegerForKey("maxlife", 5);
        store().setIntegerForKey("life", lives);
        store().setIntegerForKey("timenow", timeNow);
        store().setBoolForKey("istimeone", normalMode);
        // The parsed time counts years from 1900 and months from 0, while the store holds calendar
        // numbers such as 2019 and 3.
        store().setIntegerForKey("year", tm->tm_year + 1900);
        store().setIntegerForKey("month", tm->tm_mon + 1);
        store().setIntegerForKey("day", tm->tm_mday);
        store().setIntegerForKey("hour", tm->tm_hour);
        store().setIntegerForKey("min", tm->tm_min);
        store().setIntegerForKey("second", tm->tm_sec);
    }
    // The first call may construct the instance, and construction reads the store and the clock.
    // Set both before it.
    static LifeSystem& lives() { return *LifeSystem::getInstance(); }
};

TEST_F(LifeSystemTest, FreshInstallStoresFullLivesAndRunsNoCountdown) {
    EXPECT_EQ(lives().getLife(), 5);
    // The defaults here and below differ from the expected values, so a key that was never written
    // fails the check.
    EXPECT_EQ(store().getIntegerForKey("life", -1), 5);
    EXPECT_EQ(store().getIntegerForKey("maxlife", -1), 5);
    EXPECT_FALSE(store().getBoolForKey("isFirstPlayGame", true));
    // With full lives the ticks must not move the countdown, or a life lost later would come back
    // too early.
    runSeconds(10);
    EXPECT_EQ(lives().timeNow, 0);
    EXPECT_EQ(lives().getLife(), 5);
}

TEST_F(LifeSystemTest, ALifeComesBackAfterThirtyMinutesOfRunning) {
    // The fixture's clock also stands at 10:00:00, so no time has passed and the 1700 s are
    // carried over unchanged.
    closedAt("2019-03-10T10:00:00", 3, 1700);
    ASSERT_EQ(lives().timeNow, 1700);
    // 1700 + 99 = 1799, one second short. The next tick reaches 1800, gives the life and starts
    // the count at 0 again.
    runSeconds(99);
    EXPECT_EQ(lives().getLife(), 3);
    EXPECT_EQ(lives().timeNow, 1799);
    runSeconds(1);
    EXPECT_EQ(lives().getLife(), 4);
    EXPECT_EQ(lives().timeNow, 0);
}

TEST_F(LifeSystemTest, AddLifeStaysWithinZeroAndTheCap) {
    const struct {
        int lives, add, expected;
    } cases[] = {{4, 10, 5}, {0, -1, 0}, {2, -1, 1}, {5, 1, 5}, {3, 2, 5}, {1, -5, 0}};
    for (const auto& c : cases) {
        // Written straight to the store between calls, so addLife() has to work from the stored
        // value. The first row leaves 5, and the second still expects 0 - 1 to end at 0.
        store().setIntegerForKey("life", c.lives);
        lives().addLife(c.add);
        EXPECT_EQ(store().getIntegerForKey("life", -1), c.expected) << c.lives << " + " << c.add;
    }
}

namespace {
// One absence and its result. In normal mode, 2 lives and 1000 s plus 50 minutes make 4000 s: two
// lives for 3600 s, and 400 s remain. In a period, 7000 s plus 2000 s make 9000 s: the first 7200
// s end the period, and the other 1800 s give one life.
struct AccountingCase {
    const char* name;
    const char* closed;
    int lives, timeNow;
    // False means the application was closed during an unlimited period.
    bool normalMode;
    const char* reopened;
    // Where the time away is not counted in seconds, as with a clock set back or a gap of two
    // days, lives are full and the countdown is 0.
    int expectedLives, expectedTimeNow;
    bool expectedNormalMode;
};

// Lives and countdown after the app was away from `closed` to `reopened`.
const AccountingCase kAccounting[] = {
    {"midnight at the end of January", "2019-01-31T23:50:00", 0, 0, true, "2019-02-01T00:20:00", 1, 0, true},
    {"30 April to 1 May is one day", "2019-04-30T23:30:00", 0, 0, true, "2019-05-01T00:15:00", 1, 900, true},
    {"29 April to 1 May is two days", "2019-04-29T23:30:00", 0, 0, true, "2019-05-01T00:15:00", 5, 0, true},
    {"28 February to 1 March 2019", "2019-02-28T23:30:00", 0, 0, true, "2019-03-01T00:15:00", 1, 900, true},
    {"28 February to 1 March 2020 (leap)", "2020-02-28T23:30:00", 0, 0, true, "2020-03-01T00:15:00", 5, 0, true},
    {"29 February to 1 March 2020", "2020-02-29T23:30:00", 0, 0, true, "2020-03-01T00:15:00", 1, 900, true},
    {"New Year's Eve to New Year", "2019-12-31T23:30:00", 0, 0, true, "2020-01-01T00:15:00", 1, 900, true},
    {"two days later in the month", "2019-03-10T10:00:00", 2, 0, true, "2019-03-12T09:00:00", 5, 0, true},
    // Three days or more inside one month are counted second by second: the
    // lives fill and the countdown keeps the remainder of the time away.
    {"three days later in the month", "2019-03-10T10:00:00", 2, 0, true, "2019-03-13T10:15:00", 5, 900, true},
    {"a period ends a week later", "2019-03-10T10:00:00", 0, 1000, false, "2019-03-17T10:00:00", 5, 1000, true},
    {"three days across a month end", "2019-03-30T10:00:00", 2, 0, true, "2019-04-02T10:15:00", 5, 0, true},
    {"clock set back an hour", "2019-03-10T10:00:00", 2, 600, true, "2019-03-10T09:00:00", 5, 0, true},
    {"clock set back ends a period", "2019-03-10T10:00:00", 0, 3000, false, "2019-03-10T09:00:00", 5, 0, true},
    {"same day, lives and remainder", "2019-03-10T10:00:00", 2, 1000, true, "2019-03-10T10:50:00", 4, 400, true},
    {"a period goes on while away", "2019-03-10T10:00:00", 0, 1000, false, "2019-03-10T11:00:00", 0, 4600, false},
    {"a period ends while away", "2019-03-10T10:00:00", 0, 7000, false, "2019-03-10T10:33:20", 1, 0, true},
    {"a month later on the 1st is far", "2019-01-31T23:30:00", 0, 0, true, "2019-03-01T00:15:00", 5, 0, true},
    {"back from December to spring", "2019-12-15T10:00:00", 0, 0, true, "2019-03-01T10:10:00", 5, 0, true},
    {"years later", "2017-06-01T10:00:00", 1, 0, true, "2019-03-10T10:00:00", 5, 0, true},
};
}  // namespace

TEST_F(LifeSystemTest, ElapsedTimeIsAccountedAcrossDatesAndClockChanges) {
    for (const AccountingCase& c : kAccounting) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The stored state and the new clock both have to be in place before lives() below
        // constructs the instance.
        closedAt(c.closed, c.lives, c.timeNow, c.normalMode);
        setClock(c.reopened);
        LifeSystem& system = lives();  // launch: construction accounts for the time away
        EXPECT_EQ(system.getLife(), c.expectedLives);
        EXPECT_EQ(system.timeNow, c.expectedTimeNow);
        EXPECT_EQ(system.isTimeOne, c.expectedNormalMode);
    }
}

TEST_F(LifeSystemTest, AccountingStoresTheNewReferenceTime) {
    closedAt("2019-03-10T10:00:00", 2, 1000);
    setClock("2019-03-10T10:50:07");
    // Drops earlier log lines, so the search below sees only what this accounting writes.
    engine::takeLogLines();
    lives();
    EXPECT_EQ(store().getIntegerForKey("year", 0), 2019);
    EXPECT_EQ(store().getIntegerForKey("month", 0), 3);
    EXPECT_EQ(store().getIntegerForKey("day", 0), 10);
    EXPECT_EQ(store().getIntegerForKey("hour", 0), 10);
    EXPECT_EQ(store().getIntegerForKey("min", 0), 50);
    EXPECT_EQ(store().getIntegerForKey("second", 0), 7);
    // 3007 s away on top of 1000 s make 4007 s: two lives for 3600 s, and 407 s remain.
    EXPECT_EQ(store().getIntegerForKey("timenow", 0), 407);
    EXPECT_TRUE(store().getBoolForKey("istimeone", false));
    bool logged = false;
    for (const std::string& line : engine::takeLogLines()) {
        // The numbers are written without leading zeros: the second is 7, not 07.
        logged = logged || line.find("--------------2019-3-10-10-50-7") != std::string::npos;
    }
    EXPECT_TRUE(logged);

    // A second accounting at once adds nothing.
    lives().timeAndTime();
    // The reference time was stored a moment ago, so no time lies between it and the clock.
    EXPECT_EQ(lives().getLife(), 4);
    EXPECT_EQ(lives().timeNow, 407);
}

TEST_F(LifeSystemTest, RunningTimeIsNotCountedAgainWhenTheAppGoesAway) {
    closedAt("2019-03-10T10:00:00", 3, 0);
    lives();
    runSeconds(1200);  // 20 minutes of play, counted by the tick
    // Stores 10:20 as the reference time. The foreground then adds 600 s to the 1200 s, which
    // makes exactly one life. Measured from 10:00 it would add 1800 s and leave 1200 s on the
    // countdown.
    LifeSystem::onAppBackground();
    EXPECT_EQ(lives().getLife(), 3);
    EXPECT_EQ(lives().timeNow, 1200);
    setClock("2019-03-10T10:30:00");  // 10 minutes away
    LifeSystem::onAppForeground();
    EXPECT_EQ(lives().getLife(), 4);
    EXPECT_EQ(lives().timeNow, 0);
}

TEST_F(LifeSystemTest, TwoHoursOfUnlimitedLives) {
    store().setIntegerForKey("life", 0);
    lives().setTwoHour();
    EXPECT_FALSE(store().getBoolForKey("istimeone", true)) << "stored at once";
    EXPECT_TRUE(lives().canStartLevel());
    lives().addLife(-1);  // a level starts
    EXPECT_EQ(lives().getLife(), 0);
    // In normal mode this would have given three lives. During a period the same counter runs
    // towards 7200 instead.
    runSeconds(7199);
    EXPECT_FALSE(lives().isTimeOne);
    EXPECT_EQ(lives().getLife(), 0) << "no refill during a period";
    runSeconds(1);
    EXPECT_TRUE(lives().isTimeOne);
    EXPECT_EQ(lives().timeNow, 0);
    // The period is over and no life is left, so both ways to start a level are closed.
    EXPECT_FALSE(lives().canStartLevel());
}

TEST_F(LifeSystemTest, AThirtyMinutePeriodIsMeasuredAgainstTwoHoursAfterARestart) {
    store().setIntegerForKey("life", 0);
    lives().set30Min();
    runSeconds(600);
    EXPECT_EQ(lives().timeNow, 600);
    // Storing the state and then destroying the instance acts as a restart: the next lives() call
    // has only the store to build from.
    LifeSystem::onAppTerminate();
    LifeSystem::destroyInstance();

    lives();  // restarted at once: the period's length was not kept
    EXPECT_FALSE(lives().isTimeOne);
    EXPECT_EQ(lives().unlimitedPeriod, 7200);
    // 600 + 1200 = 1800 s, where the granted period would have ended. The remaining 5400 s lead to
    // 7200.
    runSeconds(1200);  // past the 30 minutes granted
    EXPECT_FALSE(lives().isTimeOne);
    runSeconds(5400);
    EXPECT_TRUE(lives().isTimeOne);
}

TEST_F(LifeSystemTest, ANewGrantRestartsThePeriod) {
    lives().setTwoHour();
    runSeconds(1000);
    // Replaces both the length and the count: the 1000 s already used are dropped, and the new
    // period ends 1800 s from here.
    lives().set30Min();
    EXPECT_EQ(lives().timeNow, 0);
    runSeconds(1799);
    EXPECT_FALSE(lives().isTimeOne);
    runSeconds(1);
    EXPECT_TRUE(lives().isTimeOne);
}

TEST_F(LifeSystemTest, LaunchFixesTheCapAndStartsTheGlobalTick) {
    store().setBoolForKey("isFirstPlayGame", false);
    // A stored cap other than 5 has to be overwritten at launch.
    store().setIntegerForKey("maxlife", 7);
    LifeSystem::onAppLaunch();
    EXPECT_EQ(lives().getMaxLife(), 5);
    EXPECT_EQ(store().getIntegerForKey("maxlife", 0), 5);
    // The tick exists from launch until termination, where the pointer is null again.
    ASSERT_NE(GlobalSchedule::m_pSchedule, nullptr);

    // Away for 45 minutes with 3 lives: the foreground accounts for it.
    store().setIntegerForKey("life", 3);
    LifeSystem::onAppBackground();
    setClock("2019-03-10T10:45:00");
    LifeSystem::onAppForeground();
    // 2700 s away: one life for 1800 s, and 900 s stay on the countdown.
    EXPECT_EQ(lives().getLife(), 4);
    EXPECT_EQ(lives().timeNow, 900);

    // 100 s after the foreground. Terminating stores this time but leaves timenow at 900, so the
    // seconds are left for the next launch to account for.
    setClock("2019-03-10T10:46:40");
    LifeSystem::onAppTerminate();
    EXPECT_EQ(GlobalSchedule::m_pSchedule, nullptr);
    EXPECT_EQ(store().getIntegerForKey("min", 0), 46);
    EXPECT_EQ(store().getIntegerForKey("second", 0), 40);
    EXPECT_EQ(store().getIntegerForKey("timenow", 0), 900) << "the end time is stored without accounting";
}
