#pragma once

#include <cstdio>

#include "runner/HeadlessDriver.h"
#include "runner/Options.h"

namespace runner {

/// `--headless --playthrough`: a player plays the game from whatever the
/// store holds, through the real scenes and dialogs, from the title to the
/// win of level B (`--levels A-B`), and one JSON line sums the run up on
/// `out`. Returns the exit code: 0 when it reached level B, 1 when it got
/// stuck (the line says where and why).
int runPlaythrough(const Options& options, HeadlessDriver& driver, std::FILE* out);

}  // namespace runner
