#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"
#include "engine/base/Random.h"

namespace {
/// Weights double for every draw that misses their colour; they stop well
/// short of the 32-bit limit, so a long unlucky run cannot overflow them and
/// six of them still sum inside the draw's range.
constexpr int32_t kMaxWeight = 1 << 27;
}  // namespace

PopCell* BubbleClear::randomCell() {
    if (presetMode && !presetSequence.empty()) {
        char kind = presetSequence.back();
        presetSequence.pop_back();
        return PopCell::createWithType(kind, -1, -1);
    }
    colourPresent.fill(0);
    if (cellLayer) {
        for (auto& row : cellLayer->grid)
            for (PopCell* cell : row)
                if (cell && PopCell::isColourCode(static_cast<char>(cell->kind)))
                    colourPresent[cell->kind - '1'] = static_cast<char>(cell->kind);
    }
    int64_t sum = 0;
    int64_t mins[6], maxs[6];
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        mins[i] = maxs[i] = -1;
        if (colourPresent[i] == 0) continue;
        mins[i] = sum;
        maxs[i] = sum + colourWeight[i] - 1;
        sum += colourWeight[i];
        any = true;
    }
    if (!any) return PopCell::createWithType(static_cast<char>('1' + engine::randomInt(0, 5)), -1, -1);
    int64_t b = engine::randomInt(0, static_cast<int>(sum - 1));
    char chosen = 0;
    for (int i = 0; i < 6; ++i) {
        if (colourPresent[i] != 0 && mins[i] <= b && b <= maxs[i]) {
            chosen = colourPresent[i];
            break;
        }
    }
    if (chosen == 0) chosen = static_cast<char>('1' + engine::randomInt(0, 5));
    lastDrawnColour = chosen;
    for (int j = 0; j < 6; ++j)
        if (colourPresent[j] != chosen) colourWeight[j] = colourWeight[j] >= kMaxWeight ? kMaxWeight : colourWeight[j] * 2;
    return PopCell::createWithType(chosen, -1, -1);
}
