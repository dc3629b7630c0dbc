// Requests about time: the virtual frame clock and the device clock.
#include <cmath>
#include <ctime>

#include "engine/base/DeviceClock.h"
#include "runner/Protocol.h"

namespace runner {

namespace {

// One request may not ask for more than a day of frames, so a typo cannot
// leave the driver busy for hours; longer waits are several requests.
constexpr double kMaxAdvanceSeconds = 86400;

void handleAdvance(const Request& request, Answer& answer, DriverControl& driver) {
    double seconds = request.getNumber("seconds");
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxAdvanceSeconds) {
        throw RequestError("field 'seconds' must be from 0 to 86400");
    }
    answer.set("time", driver.advance(seconds));
}

std::string formatLocalTime(const std::tm& local) {
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

void handleSetClock(const Request& request, Answer& answer, DriverControl& driver) {
    std::string time = request.getString("time");
    if (!engine::DeviceClock::getInstance().setFromString(time)) {
        throw RequestError("field 'time' is '" + time + "'; expected a local time YYYY-MM-DDTHH:MM:SS");
    }
    driver.clockWasSet();
    answer.set("time", formatLocalTime(engine::DeviceClock::getInstance().localTime()));
}

// Not in the documented table: reads the device clock back, so scripts can
// check what the calendar code sees.
void handleClock(const Request&, Answer& answer, DriverControl&) {
    answer.set("time", formatLocalTime(engine::DeviceClock::getInstance().localTime()));
}

const bool registered = registerRequest("advance", handleAdvance) &&
                        registerRequest("set_clock", handleSetClock) &&
                        registerRequest("clock", handleClock);

}  // namespace

}  // namespace runner
