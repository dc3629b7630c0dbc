/*
 * Checks the once-a-day reward and the three daily video limits against a clock set by the tests.
 * The limits follow one rule with different store keys, so a table runs the same steps over each
 * of them. The checks are not pure reads: on a new day they store the day mark and set the count
 * back to 0.
 */
#include "progress/CommonTool.h"

#include "progress/StoreKeys.h"
#include "tests/progress/ProgressFixture.h"

namespace {

// Pairs a check with the store keys it uses. A new limit that follows the same rule needs just
// another row in kLimits.
struct DailyLimit {
    const char* name;
    bool (CommonTool::*check)() const;
    const char* dayKey;
    const char* countKey;
};

const DailyLimit kLimits[] = {
    {"general videos", &CommonTool::isVideoReady, "LastVideoDay", "watchTimes"},
    {"lives videos", &CommonTool::isLifeVideoReady, "LastLifeVideoDay", "lifeTimes"},
    {"booster videos", &CommonTool::isPropVideoReady, "LastPropVideoDay", "watchPropTimes"},
};

bool ready(const DailyLimit& limit) { return (CommonTool::getInstance()->*limit.check)(); }

}  // namespace

class CommonToolTest : public ProgressFixture {};

TEST_F(CommonToolTest, FreshInstallIsReadyForEverythingAndCountsNothing) {
    EXPECT_TRUE(CommonTool::getInstance()->isDailyReady());
    for (const DailyLimit& limit : kLimits) {
        EXPECT_TRUE(ready(limit)) << limit.name;
        // The default of -1 shows that the check really stored a 0 and did not merely leave the
        // key unset.
        EXPECT_EQ(store().getIntegerForKey(limit.countKey, -1), 0) << limit.name;
    }
}

TEST_F(CommonToolTest, ThreeVideosADayThenANewDayResetsTheCount) {
    for (const DailyLimit& limit : kLimits) {
        SCOPED_TRACE(limit.name);
        setClock("2019-03-10T09:00:00");
        EXPECT_TRUE(ready(limit));
        // 10 March 2019 follows 31 + 28 + 9 = 68 days of that year, so its mark is 68.
        EXPECT_EQ(store().getIntegerForKey(limit.dayKey, -1), 68) << "day-of-year mark, counted from 0";
        // The check passes with counts of 0, 1 and 2, and refuses at 3.
        for (int watched = 0; watched < 3; ++watched) {
            EXPECT_TRUE(ready(limit)) << watched << " watched";
            store().setIntegerForKey(limit.countKey, watched + 1);  // the dialog counts a watched video
        }
        EXPECT_FALSE(ready(limit));
        EXPECT_EQ(store().getIntegerForKey(limit.countKey, -1), 3) << "the check never changes the count on the day";

        setClock("2019-03-11T00:00:01");
        EXPECT_TRUE(ready(limit));
        EXPECT_EQ(store().getIntegerForKey(limit.countKey, -1), 0);
        EXPECT_EQ(store().getIntegerForKey(limit.dayKey, -1), 69);
    }
}

// The year is not part of the mark. 10 March is 68 in both 2018 and 2019, so the old count of 3
// still blocks a year later.
TEST_F(CommonToolTest, OnlyTheDayOfTheYearIsCompared) {
    for (const DailyLimit& limit : kLimits) {
        SCOPED_TRACE(limit.name);
        setClock("2018-03-10T20:00:00");
        EXPECT_TRUE(ready(limit));
        store().setIntegerForKey(limit.countKey, 3);
        setClock("2019-03-10T08:00:00");  // the same day of the year, a year on
        EXPECT_FALSE(ready(limit));
    }
}

// The stored value is the day mark plus 1, which keeps 0 free to mean "never claimed". On 1
// January the mark is 0, so a claim that day is stored as 1.
TEST_F(CommonToolTest, DailyRewardIsClaimedOncePerDay) {
    const struct {
        const char* clock;
        int lastDailyDay;
        bool ready;
    } cases[] = {
        {"2019-03-10T10:00:00", 0, true},    // never claimed
        {"2019-03-10T10:00:00", 69, false},  // claimed today (mark 68 + 1)
        {"2019-03-11T10:00:00", 69, true},   // claimed yesterday
        {"2019-01-01T10:00:00", 1, false},   // claimed on the first day of the year
        {"2019-01-01T10:00:00", 0, true},    // 0 is "never", even on the first day
    };
    for (const auto& c : cases) {
        setClock(c.clock);
        store().setIntegerForKey("LastDailyDay", c.lastDailyDay);
        EXPECT_EQ(CommonTool::getInstance()->isDailyReady(), c.ready) << c.clock << " " << c.lastDailyDay;
    }
}

TEST_F(CommonToolTest, WinAdToggleStartsAtZero) {
    EXPECT_EQ(CommonTool::getInstance()->getWinAdToggle(), 0);
}
