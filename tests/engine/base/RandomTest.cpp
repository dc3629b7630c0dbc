/*
 * Checks bounds, edge cases and repeatability of helpers that draw from one shared generator.
 * Tests that judge the drawn values seed it first, so their results repeat on each run and do not
 * depend on other tests.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

using engine::randomInt;
using engine::randomReal;
using engine::seedRandom;

TEST(RandomTest, RandomIntStaysWithinInclusiveBoundsAndReachesBoth) {
    seedRandom(1);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = randomInt(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(RandomTest, RandomIntOfTwoValuesGivesBoth) {
    seedRandom(2);
    int zeros = 0, ones = 0;
    for (int i = 0; i < 1000; ++i) (randomInt(0, 1) == 0 ? zeros : ones)++;
    // About 500 of each are expected, with a standard deviation near 16, so 400 lies some six
    // deviations below.
    EXPECT_GT(zeros, 400);
    EXPECT_GT(ones, 400);
}

TEST(RandomTest, RandomIntWithNegativeAndFullRanges) {
    seedRandom(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(randomInt(-2, 0));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0}));
    // This range holds 2^32 values, a count that does not fit in an int.
    for (int i = 0; i < 100; ++i) (void)randomInt(INT_MIN, INT_MAX);  // no overflow
}

TEST(RandomTest, RandomIntWithHiBelowLoGivesLo) {
    EXPECT_EQ(randomInt(5, 5), 5);
    EXPECT_EQ(randomInt(9, 2), 9);
    EXPECT_EQ(randomInt(0, -1), 0);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            // Integers and reals alternate, so the sequence repeats only if seeding governs both.
            out.push_back(randomInt(0, 1000));
            out.push_back(randomReal(-1, 1));
        }
        return out;
    };
    seedRandom(42);
    auto first = draw();
    seedRandom(42);
    EXPECT_EQ(draw(), first);
    seedRandom(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, RandomRealIsInTheHalfOpenInterval) {
    seedRandom(4);
    // Both start outside the range on the far side, so the first draw replaces them.
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 10000; ++i) {
        double v = randomReal(2.0, 3.0);
        ASSERT_GE(v, 2.0);
        ASSERT_LT(v, 3.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 2.01);
    EXPECT_GT(hi, 2.99);
    // The half-open interval is empty here, and the lower bound comes back.
    EXPECT_EQ(randomReal(1.5, 1.5), 1.5);
    EXPECT_EQ(randomReal(4.0, 1.0), 4.0);
}

TEST(RandomTest, GeneratorIsTheSameSequenceAsRandomInt) {
    seedRandom(7);
    std::mt19937 reference(7);
    // The standard fixes the output of mt19937 for a given seed, so the first number must match
    // exactly.
    EXPECT_EQ(engine::randomGenerator()(), reference());
}
