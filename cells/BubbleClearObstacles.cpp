#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"

// The board's side of the obstacles: which neighbours of a burst or of the
// landed shot lose their cloud or ice, take a colour, or hatch.

namespace {
engine::Vec2 slotOf(const PopCell* cell) { return {static_cast<float>(cell->row), static_cast<float>(cell->col)}; }
}  // namespace

void BubbleClear::findCloud(PopCell* cell) {
    if (!cell) return;
    for (PopCell* n : getNear6Pop(slotOf(cell)))
        if (n->hasCloud) doCloud(n);
}

void BubbleClear::doCloud(PopCell* cell) {
    cell->hasCloud = false;
    if (cell->cloudSprite) cell->removeCloud();
}

void BubbleClear::findIce(PopCell* cell) {
    if (!cell || !cellLayer) return;
    std::vector<PopCell*> around = getNear6Pop(slotOf(cell));
    // The colour ball bursts every colour: it has none to hand on.
    if (cellLayer->presenceFlags[PRESENT_CHAMELEON] && cell->kind != 'Z') {
        for (PopCell* n : around) {
            if (n->kind != 'c' || n->hasIce) continue;
            setOverTime(0.7f);
            char colour = cell->matchColour == '?' ? static_cast<char>(cell->kind) : cell->matchColour;
            n->doChange(colour);
            changedCells.push_back(slotOf(n));
            colourChangePending = true;
        }
    }
    if (cellLayer->presenceFlags[PRESENT_ICE])
        for (PopCell* n : around)
            if (n->hasIce) doIce(n);
}

void BubbleClear::doIce(PopCell* cell) { cell->removeIce(); }

void BubbleClear::findEgg(PopCell* cell) {
    if (!cell || !cellLayer || !cellLayer->presenceFlags[PRESENT_EGG]) return;
    for (PopCell* n : getNear6Pop(slotOf(cell)))
        if (n->kind == 'e' && !n->hasIce) doEgg(n);
}

void BubbleClear::doEgg(PopCell* cell) {
    if (cell->isCleared) return;
    cell->isCleared = true;
    setOverTime(0.8f);
    emptySlot(cell);
    cell->removeEgg();
}
