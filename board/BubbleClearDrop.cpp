#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/FallingBody.h"
#include "board/TimedCalls.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Random.h"
#include "level_ui/WinLayer.h"

// The hanging check: everything still held by the top row or by a nail is
// marked by flood fill; every other cell leaves the grid at once and falls,
// is freed (birds), shatters in place (stones) or is carried off by its bat.

void BubbleClear::markHanging(PopCell* cell) {
    // The neighbours as getNear6Pop lists them, read straight from the grid:
    // the fill runs over every cell of the board at the end of each turn.
    if (!cellLayer || !GridGeometry::inGrid(cell->row, cell->col)) return;
    for (const GridSlot& s : GridGeometry::near6Slots(cell->row, cell->col)) {
        PopCell* n = cellLayer->grid[s.row][s.col];
        // A neighbour marked deeper in the fill has been filled from already.
        if (!n || n->visited) continue;
        n->hanging = true;
        n->visited = true;
        markHanging(n);
    }
}

void BubbleClear::findBubbleToDrop() {
    if (!cellLayer) return;
    // From the last slot to the first: the frame's visit walked the cells in
    // reading order, so the last ones are still in the cache, and the walks
    // below, in reading order, then begin with cells this one just touched.
    constexpr int kSlots = BubbleNode::kRows * BubbleNode::kCols;
    PopCell* const* slots = &cellLayer->grid[0][0];
    for (int i = kSlots - 1; i >= 0; --i)
        if (PopCell* cell = slots[i]) {
            cell->setHanging(false);
            cell->visited = false;
        }

    bool nails = cellLayer->presenceFlags[PRESENT_NAIL];
    for (int r = 0; r < BubbleNode::kRows; ++r) {
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            PopCell* cell = cellLayer->grid[r][c];
            if (!cell) continue;
            if (r == 0) {
                cell->setHanging(true);
                markHanging(cell);
            }
            if (nails && cell->hasNail && !getNear6Pop(cell).empty()) {
                cell->setHanging(true);
                markHanging(cell);
            }
        }
    }

    int fallen = 0;  // each one clears 0.01 s after the one before it
    TimedCalls* clears = TimedCalls::create();
    clears->reserve(BubbleNode::kRows * BubbleNode::kCols);
    // The falling cells' bodies, all made at once after the walk. Nothing
    // in the walk asks for a body, and no body's motion depends on another.
    std::vector<FallingBody::Start> falling;
    falling.reserve(BubbleNode::kRows * BubbleNode::kCols);
    for (int r = 0; r < BubbleNode::kRows; ++r) {
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            PopCell* cell = cellLayer->grid[r][c];
            if (!cell || cell->hanging) continue;
            if (cell->hasBat) {
                doBat(cell);
            } else if (cell->isBird) {
                RemoveBirds(cell);
                cell->clearBubble();
                cellLayer->setCell(r, c, nullptr);
            } else if (cell->kind == 's') {
                cell->clearBubble();
                cellLayer->setCell(r, c, nullptr);
            } else {
                if (winDialog) ++winDialog->droppedCount;
                // u in 0..400 and v in 0..200, uniform and independent, from
                // one draw over all their pairs: a full board lets thousands
                // of cells fall in one frame.
                int pair = engine::randomInt(0, 401 * 201 - 1);
                int u = pair % 401, v = pair / 401;
                falling.push_back({cell, {static_cast<float>(u - 200), static_cast<float>(v)}});
                if (cell->hasNail && cell->nailSprite) cell->nailSprite->setVisible(false);
                clears->add(1.0f + 0.01f * fallen, cell, [](engine::Node* held) {
                    // A cell that left the scene meanwhile has nothing to clear.
                    if (!held->isRunning()) return;
                    FallingBody::makeStatic(held);
                    static_cast<PopCell*>(held)->noVoiceClear();
                });
                ++fallen;
                cellLayer->setCell(r, c, nullptr);
            }
        }
    }
    FallingBody::addAll(falling);
    if (!clears->empty()) runAction(clears);
    if (fallen > 0 && engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true))
        engine::AudioEngine::getInstance().playEffect("Sounds/jichuxiao.mp3");
    autoMove();
}
