/*
 * Tells the time either from the system clock or from a virtual clock that stands still until
 * advance() moves it. The virtual time is kept in two parts, whole seconds at the moment of
 * setting and the seconds advanced since, and the two are added when read. Text goes through
 * parse(), which checks it fully before setLocalTime() changes anything.
 */
#include "engine/base/DeviceClock.h"

#include <cmath>
#include <time.h>

namespace engine {
namespace {

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Day of the week (0 = Sunday) of a proleptic Gregorian date.
int weekday(int year, int month, int day) {
    // Month offsets for a year taken to start in March, which is why January and February count to
    // the year before. For 2024-03-01 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7
    // = 5, a Friday.
    static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + t[month - 1] + day) % 7;
}

// Reads exactly `width` decimal digits at text[pos].
bool digits(const std::string& text, size_t pos, size_t width, int& out) {
    out = 0;
    // There is no bounds check here: the caller must know that the text is long enough, as parse()
    // does after testing for 19 characters.
    for (size_t i = pos; i < pos + width; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

DeviceClock& DeviceClock::getInstance() {
    static DeviceClock* instance = new DeviceClock;  // lives for the process
    return *instance;
}

double DeviceClock::nowSeconds() const {
    if (virtual_) return virtualSeconds_ + elapsed_;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::tm DeviceClock::localTime() const {
    time_t t;
    if (virtual_) {
        // Sixty steps of 1/60 may add up to slightly under 1; the added 0.0001 lifts such a sum
        // over the second before it is rounded down.
        t = static_cast<time_t>(virtualSeconds_) + static_cast<time_t>(std::floor(elapsed_ + 1e-4));
    } else {
        t = static_cast<time_t>(std::floor(nowSeconds()));
    }
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void DeviceClock::setLocalTime(const std::tm& local) {
    // mktime() rewrites the structure it is given, so it works on a copy.
    std::tm copy = local;
    copy.tm_isdst = -1;  // let the time zone decide, as for any local time
    time_t t = mktime(&copy);
    virtual_ = true;
    virtualSeconds_ = static_cast<double>(t);
    elapsed_ = 0;
}

void DeviceClock::setNowSeconds(double secondsSinceEpoch) {
    virtual_ = true;
    // Splits the value so that the fraction starts off the elapsed part: 1000.25 becomes 1000 and
    // 0.25.
    virtualSeconds_ = std::floor(secondsSinceEpoch);
    elapsed_ = secondsSinceEpoch - virtualSeconds_;
}

std::optional<std::tm> DeviceClock::parse(const std::string& text) {
    // "YYYY-MM-DDTHH:MM:SS", nothing before or after.
    if (text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day) ||
        !digits(text, 11, 2, hour) || !digits(text, 14, 2, minute) || !digits(text, 17, 2, second))
        return std::nullopt;
    // No lower bound is needed for the time fields, since digits() accepts no sign. The month is
    // tested before daysInMonth() uses it as an index.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    // tm_yday counts from 0: for 1 March 2024 it is 0 + 31 + 29 = 60.
    int yday = day - 1;
    for (int m = 1; m < month; ++m) yday += daysInMonth(year, m);
    tm.tm_yday = yday;
    tm.tm_wday = weekday(year, month, day);
    return tm;
}

bool DeviceClock::setFromString(const std::string& text) {
    auto tm = parse(text);
    if (!tm) return false;
    setLocalTime(*tm);
    return true;
}

void DeviceClock::useRealClock() {
    virtual_ = false;
    virtualSeconds_ = 0;
    elapsed_ = 0;
}

void DeviceClock::advance(double seconds) {
    // A NaN or infinity would stay in elapsed_ for good, so such a step is ignored.
    if (!virtual_ || !std::isfinite(seconds)) return;
    elapsed_ += seconds;
}

}  // namespace engine
