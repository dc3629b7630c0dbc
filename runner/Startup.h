#pragma once

#include <string>

#include "runner/Options.h"

namespace runner {

/// The seed of a headless run without --seed, so that runs repeat.
constexpr uint32_t kDefaultHeadlessSeed = 1;

/// Sets up what the desktop program and the headless driver share: the log,
/// the content roots, the store, the random seed and the device clock.
/// False with a one-line reason when something the options name is unusable.
bool setUpEngine(const Options& options, std::string& error);

}  // namespace runner
