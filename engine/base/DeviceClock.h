#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace engine {

/// The device's local clock. Real by default; tests and the headless driver
/// set it to a given local time, after which it moves only with advance()
/// (the virtual clock of the frame loop). Local time is the process's time
/// zone throughout (mktime / localtime_r). Used from the main thread.
class DeviceClock {
public:
    static DeviceClock& getInstance();

    /// Seconds since the epoch, as the device would report them.
    double nowSeconds() const;
    /// Local broken-down time of nowSeconds(). A set clock ticks over to the
    /// next second when its elapsed time is within 0.1 ms of it, so that 60
    /// frames of 1/60 s make exactly one second despite rounding.
    std::tm localTime() const;

    /// Fixes the clock at a local time (tm_isdst is ignored: the time zone
    /// decides); it then moves only with advance().
    void setLocalTime(const std::tm& local);
    /// Fixes the clock at seconds since the epoch (for example the real time
    /// at start-up, when the headless driver has no --clock).
    void setNowSeconds(double secondsSinceEpoch);
    /// Parses "YYYY-MM-DDTHH:MM:SS" as local time; false (clock unchanged)
    /// when malformed.
    bool setFromString(const std::string& text);
    /// Strict parse: exactly that shape, year >= 1900, month 1..12, a day that
    /// exists in that month, hour 0..23, minute and second 0..59. The result
    /// has tm_yday and tm_wday filled and tm_isdst = -1.
    static std::optional<std::tm> parse(const std::string& text);
    /// Back to the real clock.
    void useRealClock();
    bool isVirtual() const { return virtual_; }
    /// Moves a set clock on by the frame's time; no effect on the real clock.
    void advance(double seconds);

private:
    DeviceClock() = default;
    bool virtual_ = false;
    double virtualSeconds_ = 0;  // whole seconds since the epoch when set
    double elapsed_ = 0;         // advanced since then (kept apart for precision)
};

}  // namespace engine
