#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"

// A turntable turns the ring of its six neighbours one step counter-clockwise
// at the end of every turn. Near the edge of the grid the ring is what lies
// inside it: the positions outside are left out, and the cells turn round
// the positions that are left.

namespace {
int lastColumn(int row) { return row % 2 != 0 ? 10 : 11; }
}  // namespace

void BubbleClear::turntableAction(PopCell* table) {
    if (!table || !cellLayer) return;
    int r = table->row, c = table->col;
    turntableBusy = true;
    // Up-right, right, down-right, down-left, left, up-left.
    const GridSlot even[6] = {{r - 1, c}, {r, c + 1}, {r + 1, c}, {r + 1, c - 1}, {r, c - 1}, {r - 1, c - 1}};
    const GridSlot odd[6] = {{r - 1, c + 1}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}, {r, c - 1}, {r - 1, c}};
    const GridSlot* around = r % 2 != 0 ? odd : even;
    std::vector<GridSlot> ring;
    for (int i = 0; i < 6; ++i) {
        const GridSlot& s = around[i];
        if (GridGeometry::inGrid(s.row, s.col) && s.col <= lastColumn(s.row)) ring.push_back(s);
    }
    std::vector<PopCell*> before;
    for (const GridSlot& s : ring) before.push_back(cellLayer->cellAt(s.row, s.col));
    size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        PopCell* moved = before[(i + 1) % n];
        const GridSlot& to = ring[i];
        cellLayer->setCell(to.row, to.col, moved);
        if (!moved) continue;
        moved->row = to.row;
        moved->col = to.col;
        moved->setTag(to.row * 100 + 100000 + to.col);
        moved->runAction(engine::Sequence::create({engine::MoveTo::create(0.5f, getPositionWithBubbleNode(to.row, to.col)),
                                                   engine::CallFunc::create([this] { turntableBusy = false; })}));
    }
    table->runAction(engine::RotateBy::create(0.5f, -60.f));
    CellKit::after(this, 0.5f, [this] { turntableBusy = false; });
    CellKit::after(this, 1.f, [this] { turntableGoalCheck(); });
}
