#include <limits>
#include <random>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"
#include "cells/RadomMaxMin.h"
#include "engine/base/Random.h"

namespace {
/// A weight doubles for every draw that misses its colour. Weights only ever
/// are powers of two, and doubling 2^30 would leave the 32-bit range: such a
/// weight stays at 2^30. Below that every doubling is exact, so the draw's
/// odds are untouched while the weights are in range.
constexpr int32_t kMaxWeight = int32_t{1} << 30;

/// Uniform in 0..n-1. Six weights may sum past the 32-bit range; the draw
/// then covers the exact 64-bit sum instead of a wrapped one.
int64_t drawBelow(int64_t n) {
    if (n - 1 <= std::numeric_limits<int>::max()) return engine::randomInt(0, static_cast<int>(n - 1));
    std::uniform_int_distribution<int64_t> wide(0, n - 1);
    return wide(engine::randomGenerator());
}
}  // namespace

PopCell* BubbleClear::randomCell() {
    if (presetMode && !presetSequence.empty()) {
        char kind = presetSequence.back();
        presetSequence.pop_back();
        return PopCell::createWithType(kind, -1, -1);
    }
    haveCellType(nullptr);

    std::vector<engine::RefPtr<RadomMaxMin>> ranges;
    int64_t sum = 0;
    for (int i = 0; i < 6; ++i) {
        if (colourPresent[i] == 0) continue;
        RadomMaxMin* range = RadomMaxMin::create(sum + colourWeight[i] - 1, sum);
        range->colour = colourPresent[i];
        ranges.emplace_back(range);
        sum += colourWeight[i];
    }
    if (ranges.empty()) return PopCell::createWithType(static_cast<char>('1' + engine::randomInt(0, 5)), -1, -1);

    int64_t b = drawBelow(sum);
    char chosen = 0;
    for (const auto& range : ranges)
        if (range->contains(b)) {
            chosen = range->colour;
            break;
        }
    if (chosen == 0) chosen = static_cast<char>('1' + engine::randomInt(0, 5));
    lastDrawnColour = chosen;
    // Every other colour gains, those not on the board included.
    for (int j = 0; j < 6; ++j)
        if (colourPresent[j] != chosen) colourWeight[j] = colourWeight[j] >= kMaxWeight / 2 ? kMaxWeight : colourWeight[j] * 2;
    return PopCell::createWithType(chosen, -1, -1);
}
