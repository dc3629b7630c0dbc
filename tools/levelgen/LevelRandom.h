#pragma once

#include <cstdint>

// A small generator of our own so that the level files come out byte for byte
// the same with every compiler and standard library (the distributions of
// <random> are not specified bit-exactly).
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : state(seed) {}

    // Seeds a stream from several numbers, so that each level (and each reroll
    // of a level) draws from its own stream and tuning one leaves the rest alone.
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0)
    {
        std::uint64_t h = a * 0x9E3779B97F4A7C15ull;
        h ^= b + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        h ^= c + 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2);
        return finalize(h);
    }

    std::uint64_t next()
    {
        state += 0x9E3779B97F4A7C15ull;
        return finalize(state);
    }

    // Uniform integer in lo..hi, both inclusive.
    int range(int lo, int hi)
    {
        if (hi <= lo) {
            return lo;
        }
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        return lo + static_cast<int>(next() % span);
    }

    // True with a chance of percent in 100.
    bool percent(int chance) { return range(0, 99) < chance; }

private:
    static std::uint64_t finalize(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state;
};
