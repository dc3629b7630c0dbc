/*
 * Checks a clock that either follows the system time or holds a virtual time which moves only when
 * told to. The tests parse date text, set the singleton clock from it or from a number of seconds,
 * advance it, and read it back both as seconds and as broken-down local time. TearDown returns the
 * shared clock to real time, so that a time set in one test does not reach the next. One test also
 * switches the time zone of the process for its own duration.
 */
#include "engine/base/DeviceClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using engine::DeviceClock;

namespace {

class DeviceClockTest : public ::testing::Test {
protected:
    void TearDown() override { clock().useRealClock(); }
    static DeviceClock& clock() { return DeviceClock::getInstance(); }
};

// Runs the test body in a given time zone and restores the old one.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* tz) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        // tzset() must follow each change of TZ, because localtime_r() is not required to read the
        // variable again by itself.
        setenv("TZ", tz, 1);
        tzset();
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early.
    ~TimeZoneGuard() {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

}  // namespace

TEST_F(DeviceClockTest, ParseReadsEveryField) {
    auto tm = DeviceClock::parse("2024-02-29T23:59:30");
    ASSERT_TRUE(tm.has_value());
    // std::tm counts years from 1900 and months from 0, so 2024 reads 124 and February reads 1.
    EXPECT_EQ(tm->tm_year, 124);
    EXPECT_EQ(tm->tm_mon, 1);
    EXPECT_EQ(tm->tm_mday, 29);
    EXPECT_EQ(tm->tm_hour, 23);
    EXPECT_EQ(tm->tm_min, 59);
    EXPECT_EQ(tm->tm_sec, 30);
    // 31 days of January and 28 of February come before the 29th, which makes 59.
    EXPECT_EQ(tm->tm_yday, 59);  // counted from 0
    EXPECT_EQ(tm->tm_wday, 4);   // a Thursday
    auto last = DeviceClock::parse("2023-12-31T00:00:00");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->tm_yday, 364);
    EXPECT_EQ(last->tm_wday, 0);  // a Sunday
    EXPECT_TRUE(DeviceClock::parse("2000-02-29T12:00:00").has_value());  // 2000 is a leap year
}

TEST_F(DeviceClockTest, ParseRejectsMalformedAndOutOfRangeText) {
    // Covers impossible dates, times out of range, wrong separators, missing digits, signs, and
    // extra text at either end. 1900 was no leap year, being divisible by 100 but not by 400. A
    // leap second and a year before 1900 are refused too.
    for (const char* bad : {
             "", "2024-02-30T00:00:00", "2023-02-29T00:00:00", "1900-02-29T00:00:00",
             "2024-04-31T10:00:00", "2024-13-01T00:00:00", "2024-00-10T00:00:00",
             "2024-01-00T00:00:00", "2024-01-01T24:00:00", "2024-01-01T23:60:00",
             "2024-01-01T23:59:60", "2024-01-01 10:00:00", "2024-1-01T10:00:00",
             "2024-01-01T10:00", "2024-01-01T10:00:00Z", " 2024-01-01T10:00:00",
             "2024-01-01T10:00:00 ", "abcd-01-01T10:00:00", "+024-01-01T10:00:00",
             "2024-01-01T-1:00:00", "2024/01/01T10:00:00", "2024-01-01t10:00:00",
             "1899-12-31T23:59:59", "2024-01-01T10:00:0x"}) {
        EXPECT_FALSE(DeviceClock::parse(bad).has_value()) << bad;
    }
}

TEST_F(DeviceClockTest, SetFromStringFixesTheLocalTime) {
    ASSERT_TRUE(clock().setFromString("2019-05-03T08:15:42"));
    EXPECT_TRUE(clock().isVirtual());
    std::tm t = clock().localTime();
    EXPECT_EQ(t.tm_year + 1900, 2019);
    EXPECT_EQ(t.tm_mon + 1, 5);
    EXPECT_EQ(t.tm_mday, 3);
    EXPECT_EQ(t.tm_hour, 8);
    EXPECT_EQ(t.tm_min, 15);
    EXPECT_EQ(t.tm_sec, 42);
    // 31 + 28 + 31 + 30 days come before May, plus 2 within it. Adding 1 gives the 123 of the date
    // code.
    EXPECT_EQ(t.tm_yday, 122);  // 2019123 as a date code
    // It does not move by itself.
    double before = clock().nowSeconds();
    EXPECT_EQ(clock().nowSeconds(), before);
}

TEST_F(DeviceClockTest, MalformedTextLeavesTheClockAlone) {
    ASSERT_TRUE(clock().setFromString("2020-01-01T00:00:00"));
    double before = clock().nowSeconds();
    EXPECT_FALSE(clock().setFromString("2020-02-30T00:00:00"));
    // The earlier valid time must survive the refused text exactly, not be reset or partly
    // overwritten.
    EXPECT_EQ(clock().nowSeconds(), before);
}

TEST_F(DeviceClockTest, AdvanceMovesASetClockAcrossMidnightAndMonths) {
    ASSERT_TRUE(clock().setFromString("2024-02-29T23:59:30"));
    clock().advance(29.5);
    // The clock stands at 23:59:59.5 here; the fraction is cut off and not rounded, so the minute
    // has not turned yet.
    EXPECT_EQ(clock().localTime().tm_sec, 59);
    clock().advance(0.5);
    std::tm t = clock().localTime();
    EXPECT_EQ(t.tm_mon + 1, 3);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_hour, 0);
    EXPECT_EQ(t.tm_min, 0);
    EXPECT_EQ(t.tm_sec, 0);
    // 31 + 29 days lie before 1 March in a leap year.
    EXPECT_EQ(t.tm_yday, 60);
    clock().advance(24 * 3600);
    EXPECT_EQ(clock().localTime().tm_mday, 2);
    EXPECT_EQ(clock().localTime().tm_sec, 0);
}

TEST_F(DeviceClockTest, FramesOfASixtiethAddUpToWholeSeconds) {
    ASSERT_TRUE(clock().setFromString("2024-05-01T10:00:00"));
    double start = clock().nowSeconds();
    for (int second = 1; second <= 3600; ++second) {
        // 1/60 has no exact binary form, so plain summing drifts. A total just below a whole
        // second would be cut to the second before, which is why each of the 3600 seconds is
        // checked.
        for (int frame = 0; frame < 60; ++frame) clock().advance(1.0 / 60);
        std::tm t = clock().localTime();
        ASSERT_EQ(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec, 10 * 3600 + second) << second;
    }
    EXPECT_NEAR(clock().nowSeconds() - start, 3600.0, 1e-6);
}

TEST_F(DeviceClockTest, AdvanceLeavesTheRealClockAlone) {
    clock().useRealClock();
    EXPECT_FALSE(clock().isVirtual());
    // More than a day, so if it had any effect, both the seconds and the day below would show it.
    clock().advance(100000);
    double now = clock().nowSeconds();
    // The two clocks are read one after the other and one lacks fractions, so up to 2 s of
    // difference is allowed.
    EXPECT_NEAR(now, static_cast<double>(std::time(nullptr)), 2.0);
    std::tm t = clock().localTime();
    std::time_t raw = std::time(nullptr);
    std::tm expected{};
    localtime_r(&raw, &expected);
    EXPECT_EQ(t.tm_yday, expected.tm_yday);
    EXPECT_EQ(t.tm_year, expected.tm_year);
}

TEST_F(DeviceClockTest, LocalTimeIsTheBrokenDownTimeOfNowSeconds) {
    clock().setNowSeconds(1700000000.75);
    // A fraction of 0.75 is exact in a double, so equality can be tested without a tolerance.
    EXPECT_EQ(clock().nowSeconds(), 1700000000.75);
    std::time_t raw = 1700000000;
    std::tm expected{};
    localtime_r(&raw, &expected);
    std::tm t = clock().localTime();
    EXPECT_EQ(t.tm_year, expected.tm_year);
    EXPECT_EQ(t.tm_yday, expected.tm_yday);
    EXPECT_EQ(t.tm_hour, expected.tm_hour);
    EXPECT_EQ(t.tm_min, expected.tm_min);
    EXPECT_EQ(t.tm_sec, expected.tm_sec);
}

TEST_F(DeviceClockTest, SetTimeIsLocalInTheProcessTimeZone) {
    // Without the zone files the name could not be resolved and the offsets below would not hold.
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "no time zone data";
    // Has to exist before the clock is set, because the text is turned into seconds using the zone
    // in force at that moment.
    TimeZoneGuard tz("Europe/Berlin");
    ASSERT_TRUE(clock().setFromString("2024-07-01T12:00:00"));  // summer time: UTC+2
    EXPECT_EQ(clock().nowSeconds(), 1719828000.0);               // 2024-07-01T10:00:00Z
    ASSERT_TRUE(clock().setFromString("2024-01-15T12:00:00"));  // winter: UTC+1
    EXPECT_EQ(clock().nowSeconds(), 1705316400.0);               // 2024-01-15T11:00:00Z
    EXPECT_EQ(clock().localTime().tm_hour, 12);
    // Across the change to summer time the local hour jumps from 2 to 3.
    ASSERT_TRUE(clock().setFromString("2024-03-31T01:59:59"));
    // The clock advances in elapsed seconds, not local time: one second after 01:59:59 is
    // 03:00:00, as the hour from 2 to 3 does not exist that night.
    clock().advance(1);
    EXPECT_EQ(clock().localTime().tm_hour, 3);
}
