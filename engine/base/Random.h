#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one game-wide generator (std::mt19937). Nothing else draws numbers.
/// Used from the main thread only.
void seedRandom(uint32_t seed);
/// Uniform integer in [lo, hi], both bounds included; lo when hi < lo.
int randomInt(int lo, int hi);
/// Uniform real in [lo, hi); lo when hi <= lo.
double randomReal(double lo, double hi);
/// The generator itself, for standard algorithms (std::shuffle) that need
/// one; drawing from it advances the same sequence as randomInt().
std::mt19937& randomGenerator();

}  // namespace engine
