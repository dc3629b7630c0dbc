/*
 * Turns the device's local time into calendar numbers and single-integer date codes.
 * getCurrentTime is the one place that reads the clock; recordCurrentDate stores the code built
 * from it, and isSameDate later compares that stored code with a newly built one.
 */
#include "progress/TimeRecorder.h"

#include "engine/base/DeviceClock.h"
#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"

int TimeRecorder::getCurrentTime(int selector) {
    const std::tm now = engine::DeviceClock::getInstance().localTime();
    // The tm fields count years from 1900 and months and days of the year from 0, hence the added
    // offsets.
    switch (selector) {
        case 1: return now.tm_year + 1900;
        case 2: return now.tm_mon + 1;
        case 3: return now.tm_yday + 1;
        case 4: return now.tm_mday;
        case 5: return now.tm_wday;
        case 6: return now.tm_hour;
        case 7: return now.tm_min;
        case 8: return now.tm_sec;
        default: return 0;
    }
}

bool TimeRecorder::isLeapYear(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int TimeRecorder::daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

int TimeRecorder::currentDateCode() {
    // The day needs three digits at most, so years cannot overlap: day 60 of 2024 gives 2024060.
    return getCurrentYear() * 1000 + getCurrentDayOfYear();
}

void TimeRecorder::recordCurrentDate(const std::string& key) {
    engine::KeyValueStore::getInstance().setIntegerForKey(key, currentDateCode());
}

bool TimeRecorder::isSameDate(const std::string& key) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(key, StoreKey::kAbsentDateCode) ==
           currentDateCode();
}
