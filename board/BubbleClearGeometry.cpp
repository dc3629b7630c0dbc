/*
 * Translates grid slots into positions, lists the cells around a slot, and scrolls the cell layer
 * to suit its lowest occupied row. Neighbour lists are read from the grid at the time of the call,
 * and some depend on the visited marks that searches share. After each scroll the idle animations
 * are switched to match what is on screen.
 */
#include <algorithm>
#include <cmath>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"

engine::Vec2 BubbleClear::getPositionWithBubbleNode(int row, int col) const {
    return geometry().slotCentre(row, col);
}

// Slot centres are relative to the cell layer; adding the layer's height gives board coordinates,
// which change as the layer scrolls.
engine::Vec2 BubbleClear::getPositionWithCoordinate(int row, int col) const {
    engine::Vec2 p = geometry().slotCentre(row, col);
    if (cellLayer) p.y += cellLayer->getPositionY();
    return p;
}

float BubbleClear::getdistanceWithPosition(engine::Vec2 a, engine::Vec2 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

std::vector<PopCell*> BubbleClear::getNear6Pop(PopCell* cell) const {
    std::vector<PopCell*> out;
    if (!cell || !cellLayer || !GridGeometry::inGrid(cell->row, cell->col)) return out;
    for (const GridSlot& s : GridGeometry::near6Slots(cell->row, cell->col)) {
        PopCell* n = cellLayer->cellAt(s.row, s.col);
        if (n && !n->visited) out.push_back(n);
    }
    return out;
}

std::vector<PopCell*> BubbleClear::getNear6Pop(engine::Vec2 slot) const {
    std::vector<PopCell*> out;
    int r = static_cast<int>(slot.x), c = static_cast<int>(slot.y);
    if (!cellLayer || !GridGeometry::inGrid(r, c)) return out;
    // Unlike the overload that takes a cell, this one also returns visited neighbours.
    for (const GridSlot& s : GridGeometry::near6Slots(r, c))
        if (PopCell* n = cellLayer->cellAt(s.row, s.col)) out.push_back(n);
    return out;
}

std::vector<engine::Vec2> BubbleClear::getNear6Vec(PopCell* cell) const {
    std::vector<engine::Vec2> out;
    if (!cell) return out;
    // Gives slots rather than cells, so empty ones are not filtered out; x is the row and y the
    // column.
    for (const GridSlot& s : GridGeometry::near6Vec(cell->row, cell->col))
        out.emplace_back(static_cast<float>(s.row), static_cast<float>(s.col));
    return out;
}

std::vector<PopCell*> BubbleClear::getNear18Pop(PopCell* cell) const {
    std::vector<PopCell*> out;
    if (!cell || !cellLayer || !GridGeometry::inGrid(cell->row, cell->col)) return out;
    for (const GridSlot& s : GridGeometry::near18Slots(cell->row, cell->col)) {
        PopCell* n = cellLayer->cellAt(s.row, s.col);
        if (n && !n->visited) out.push_back(n);
    }
    return out;
}

void BubbleClear::autoMove() {
    if (!cellLayer) return;
    // With no occupied row to go by, the layer moves as if row 0 were the lowest.
    int lowest = std::max(cellLayer->lowestOccupiedRow(), 0);
    float e = geometry().autoMoveTarget(lowest);
    // The speed is 500 units a second plus a fixed 0.1 s: a move of 250 takes 0.6 s, and no move
    // at all still takes 0.1 s before the callback.
    float seconds = std::fabs(e - cellLayer->getPositionY()) / 500.f + 0.1f;
    // A scroll still under way is dropped together with its callback, so two moves never pull at
    // the layer at once.
    cellLayer->stopAllActions();
    cellLayer->runAction(engine::Sequence::create(
        {engine::MoveTo::create(seconds, {0, e}), engine::CallFunc::create([this] { setWaitAnimation(); })}));
}

void BubbleClear::setWaitAnimation() {
    if (!cellLayer) return;
    float h = geometry().H;
    float layerY = cellLayer->getPositionY();
    for (int r = 0; r < BubbleNode::kRows; ++r) {
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            PopCell* cell = cellLayer->grid[r][c];
            if (!cell) continue;
            float y = cell->getPositionY() + layerY;
            // The cell's height is taken in board coordinates, so the answer holds only while the
            // layer rests. That is why autoMove calls this after its move has ended.
            bool visible = y >= 0 && y <= h;
            if (cell->hasSpirit) visible ? cell->doSpiritWait() : cell->hideSpiritWait();
            if (cell->kind == 'c') visible ? cell->doPopWait() : cell->hidePopWait();
            if (cell->hasNail) visible ? cell->doNailWait() : cell->hideNailWait();
            if (cell->isRadial) visible ? cell->doRadialWait() : cell->hideRadialWait();
        }
    }
}
