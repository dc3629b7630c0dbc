#pragma once

#include "runner/Options.h"

namespace runner {

/// The desktop program: a window, the real clock, the mouse as the finger.
/// Returns the process exit code.
int runDesktop(const Options& options);

}  // namespace runner
