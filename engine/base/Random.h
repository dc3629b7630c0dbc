#pragma once

#include <cstdint>

namespace engine {

/// The one game-wide generator (std::mt19937). Nothing else draws numbers.
void seedRandom(uint32_t seed);
/// Uniform integer in [lo, hi], both bounds included; lo when hi < lo.
int randomInt(int lo, int hi);
/// Uniform real in [lo, hi).
double randomReal(double lo, double hi);

}  // namespace engine
