#include "engine/base/Random.h"

#include <cmath>

namespace engine {

std::mt19937& randomGenerator() {
    static std::mt19937 generator;  // default seed until seedRandom()
    return generator;
}

void seedRandom(uint32_t seed) { randomGenerator().seed(seed); }

int randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(randomGenerator());
}

double randomReal(double lo, double hi) {
    if (!(hi > lo)) return lo;
    std::uniform_real_distribution<double> dist(lo, hi);
    double r = dist(randomGenerator());
    // The standard distribution may round up to hi; keep the interval half-open.
    if (r >= hi) r = std::nextafter(hi, lo);
    return r;
}

}  // namespace engine
