#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace engine {

/// The device's local clock. Real by default; tests and the headless driver
/// set it to a given local time, after which it moves only with advance()
/// (the virtual clock of the frame loop).
class DeviceClock {
public:
    static DeviceClock& getInstance();

    /// Seconds since the epoch, as the device would report them.
    double nowSeconds() const;
    /// Local broken-down time of nowSeconds().
    std::tm localTime() const;

    /// Fixes the clock at a local time; it then moves only with advance().
    void setLocalTime(const std::tm& local);
    /// Parses "YYYY-MM-DDTHH:MM:SS" as local time; false when malformed.
    bool setFromString(const std::string& text);
    static std::optional<std::tm> parse(const std::string& text);
    /// Back to the real clock.
    void useRealClock();
    bool isVirtual() const { return virtual_; }
    /// Moves a set clock on by the frame's time; no effect on the real clock.
    void advance(double seconds);

private:
    DeviceClock() = default;
    bool virtual_ = false;
    double virtualSeconds_ = 0;
};

}  // namespace engine
