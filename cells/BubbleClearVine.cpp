#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/TimedCalls.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"

// The vine sweeps its whole row, outward from its own slot: the right side
// one occupied cell every 0.04 s, the left side one column every 0.04 s.
// The slots empty at once; what each cell does comes with its turn.

namespace {
int lastColumn(int row) { return row % 2 != 0 ? 10 : 11; }
}  // namespace

void BubbleClear::doVine(PopCell* vine) {
    if (!vine || vine->isCleared || !cellLayer) return;
    overTime += 0.48f;
    clearedThisTurn = true;
    emptySlot(vine);
    vine->doVine();

    int row = vine->row, col = vine->col;
    if (!GridGeometry::inGrid(row, col)) return;
    TimedCalls* sweep = TimedCalls::create();
    auto reach = [this, sweep, row](int c, float delay) {
        PopCell* cell = cellLayer->cellAt(row, c);
        // A cell something else is clearing keeps its slot and its fate.
        if (!cell || cell->isCleared) return false;
        emptySlot(cell);
        engine::RefPtr<PopCell> hold(cell);
        sweep->add(delay, [this, hold] {
            PopCell* n = hold.get();
            if (setsOff(Reach::VineRow, n)) doAction(n);
            else freeOrBurst(n, false);
        });
        return true;
    };
    float d = 0;
    for (int c = col; c <= lastColumn(row); ++c)
        if (reach(c, d)) d += 0.04f;
    for (int c = col; c >= 0; --c) reach(c, 0.04f * static_cast<float>(col - c));
    if (!sweep->empty()) runAction(sweep);
}

void PopCell::doVine() {
    waterNumber();
    isCleared = true;
    CellKit::playSound("Sounds/Vine_clear.mp3");
    scoreBurst();
    engine::Vec2 centre{getContentSize().width / 2.f, getContentSize().height / 2.f};
    if (vineArmatureB) {
        vineArmatureB->setVisible(true);
        vineArmatureB->setScale(0.5f);
        vineArmatureB->setPosition(centre);
        CellArt::playArmature(vineArmatureB, 0);
    }
    if (vineArmatureA) {
        // The first one mirrored: the two grow apart.
        vineArmatureA->setVisible(true);
        vineArmatureA->setScale(-0.5f, 0.5f);
        vineArmatureA->setPosition(centre);
        CellArt::playArmature(vineArmatureA, 0);
    }
    if (hasBat) {
        CellEffects::release(this, CellKit::kBatTag);
        batWaiting = false;
        hasBat = false;
        doBatEscape();
    }
    CellKit::after(this, 1.f, [this] { removeFromParent(); });
}
