#pragma once

#include <string>

/// Calendar dates as integers, always on the device's local time at the
/// moment of the call. A date code is year * 1000 + day of the year (1..366).
class TimeRecorder {
public:
    /// 1 year, 2 month 1..12, 3 day of the year 1..366, 4 day of the month,
    /// 5 day of the week 0..6 (0 = Sunday), 6 hour, 7 minute, 8 second;
    /// any other selector gives 0.
    static int getCurrentTime(int selector);
    static int getCurrentYear() { return getCurrentTime(1); }
    static int getCurrentMonth() { return getCurrentTime(2); }
    static int getCurrentDayOfYear() { return getCurrentTime(3); }
    static int getCurrentDayOfMonth() { return getCurrentTime(4); }
    static int getCurrentDayOfWeek() { return getCurrentTime(5); }
    static int getCurrentHour() { return getCurrentTime(6); }
    static int getCurrentMinute() { return getCurrentTime(7); }
    static int getCurrentSecond() { return getCurrentTime(8); }

    /// Gregorian: divisible by 400, or by 4 and not by 100.
    static bool isLeapYear(int year);
    /// Days in a month (1..12) of a year; 0 for a month out of range.
    static int daysInMonth(int year, int month);
    /// Today's date code.
    static int currentDateCode();
    static void recordCurrentDate(const std::string& key);
    /// Whether the code stored under key (absent: never matches) is today's.
    static bool isSameDate(const std::string& key);
};
