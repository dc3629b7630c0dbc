#pragma once

#include <cstdio>

#include "runner/HeadlessDriver.h"
#include "runner/Options.h"

namespace runner {

/// `--headless --level N --bot`: the level bot plays level N at full speed
/// on the driver's virtual clock, one JSON line with the result goes to
/// `out`, and the app quits (its destruction callback runs). Returns the
/// exit code: 0 when the bot played the level to its end, won or lost.
int runBotMode(const Options& options, HeadlessDriver& driver, std::FILE* out);

}  // namespace runner
