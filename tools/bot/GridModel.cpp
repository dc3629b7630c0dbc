/*
 * Predicts what a single shot would do to the bubble grid, working on copied cells so that the
 * running board stays untouched. The board is copied once into a model, and each trial then works
 * on a further copy, so many shots can be tried from the same starting point. A trial places the
 * bubble, marks and clears its group, and only then looks for cells that lost their hold, because
 * clearing is what cuts them loose. The scores come from comparing the grid before and after.
 */
#include "tools/bot/GridModel.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"

namespace bot {

namespace {
using Marks = std::array<std::array<bool, GridModel::kCols>, GridModel::kRows>;
// Open top slots beyond this number earn nothing: going from 5 to 7 counts as a gain of 1.
constexpr int kWaterDrops = 6;
}  // namespace

// A board without a cell layer gives an empty model in which nails do not hold.
GridModel GridModel::fromBoard(const BubbleClear& board) {
    GridModel model;
    if (!board.cellLayer) return model;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const PopCell* cell = board.cellLayer->grid[r][c];
            if (!cell) continue;
            ModelCell& m = model.cells_[r][c];
            // '\0' means an empty slot in the model, so an occupied cell of kind 0 is stored as
            // '?'; otherwise it would neither hold its neighbours nor drop.
            m.kind = static_cast<char>(cell->kind == 0 ? '?' : cell->kind);
            m.doubleLayer = cell->doubleLayer;
            m.isColour = cell->isColour;
            m.isBird = cell->isBird;
            m.isSpecial = cell->isSpecial;
            m.hasIce = cell->hasIce;
            m.hasNail = cell->hasNail;
            m.hasDouble = cell->hasDouble;
            // Such a cell is passed over by the match search but still occupies its slot, so it
            // goes on holding others in markHanging.
            m.unmatchable = cell->isCleared || cell->doubleBreaking;
        }
    }
    model.nailsAnchor_ = board.cellLayer->presenceFlags[PRESENT_NAIL];
    return model;
}

// An empty grid gives -1, which callers turn into a row count by adding 1, so their loops then run
// zero times.
int GridModel::lowestRow() const {
    for (int r = kRows - 1; r >= 0; --r)
        for (int c = 0; c < kCols; ++c)
            if (!cells_[r][c].empty()) return r;
    return -1;
}

int GridModel::birdCount() const {
    int n = 0;
    for (int r = 0, rows = lowestRow() + 1; r < rows; ++r)
        for (const ModelCell& m : cells_[r]) n += m.isBird ? 1 : 0;
    return n;
}

int GridModel::emptyTopSlots() const {
    int n = 0;
    for (const ModelCell& m : cells_[0]) n += m.empty() ? 1 : 0;
    return n;
}

// The board's match search: from the landed cell outwards, a neighbour joins
// when it carries the shot's colour (as kind or as its double layer), is not
// iced and is not already going; the colour ball takes any colour or bird
// neighbour and the group of each.
int GridModel::markGroup(char kind, int row, int col, Marks& marked) const {
    // The search keeps its own stack. Cells are marked when pushed, not when popped, so one
    // reached from two sides is counted once; the count includes the landed cell.
    struct Step {
        int r, c;
        char colour;
        bool colourBall;
    };
    std::vector<Step> stack;
    stack.push_back({row, col, kind, kind == 'Z'});
    marked[row][col] = true;
    int count = 1;
    while (!stack.empty()) {
        Step s = stack.back();
        stack.pop_back();
        for (const GridSlot& n : GridGeometry::near6Slots(s.r, s.c)) {
            const ModelCell& m = cells_[n.row][n.col];
            if (m.empty() || marked[n.row][n.col] || m.hasIce || m.unmatchable) continue;
            bool matches = s.colourBall ? (m.isColour || m.isBird)
                                        : (m.kind == s.colour || m.doubleLayer == s.colour);
            if (!matches) continue;
            marked[n.row][n.col] = true;
            ++count;
            // Past the colour ball each cell's own colour carries the search.
            char next = s.colourBall ? m.kind : s.colour;
            // A cell that matched through its double layer spreads the search too. The colour ball
            // flag is passed on as false, so only the landed ball takes mixed colours.
            bool nextMatches = m.isColour || m.isBird || m.hasDouble;
            if (nextMatches) stack.push_back({n.row, n.col, next, false});
        }
    }
    return count;
}

// A flood fill from the anchors, which are the occupied top-row cells and, if nailsAnchor_ is set,
// the nailed ones. Only emptiness stops it, so iced cells hold their neighbours as well. The marks
// must come in all false.
void GridModel::markHanging(Marks& hanging, int rows) const {
    std::vector<GridSlot> stack;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const ModelCell& m = cells_[r][c];
            if (m.empty() || hanging[r][c]) continue;
            if (r == 0 || (nailsAnchor_ && m.hasNail)) {
                hanging[r][c] = true;
                stack.push_back({r, c});
            }
        }
    }
    while (!stack.empty()) {
        GridSlot s = stack.back();
        stack.pop_back();
        for (const GridSlot& n : GridGeometry::near6Slots(s.row, s.col)) {
            if (cells_[n.row][n.col].empty() || hanging[n.row][n.col]) continue;
            hanging[n.row][n.col] = true;
            stack.push_back(n);
        }
    }
}

ShotOutcome GridModel::tryShot(char kind, int row, int col) const {
    ShotOutcome out;
    out.landingRow = row;
    // A slot outside the grid returns an outcome with just landingRow filled in; birdDistance then
    // stays 0, not kRows.
    if (!GridGeometry::inGrid(row, col)) return out;
    // Below the lowest cell and the landing slot every slot is empty, before
    // the shot and after it: the scans stop there.
    const int rows = std::max(lowestRow(), row) + 1;
    GridModel after = *this;
    ModelCell& landed = after.cells_[row][col];
    landed = ModelCell{};
    landed.kind = kind;
    landed.isColour = PopCell::isColourCode(kind);

    for (const GridSlot& n : GridGeometry::near6Slots(row, col)) {
        const ModelCell& m = cells_[n.row][n.col];
        if (m.isSpecial) ++out.specialsHit;
        if (!m.empty() && m.kind == kind) ++out.sameNeighbours;
    }

    // The bomb and vine boosters act on their own; until their blasts reach
    // around they are worth their landing only.
    if (kind == '!' || kind == 't') {
        // A burst of 1 stands for the booster itself and also lets the hanging check below run.
        out.burst = 1;
        after.cells_[row][col] = ModelCell{};
        for (const GridSlot& n : GridGeometry::near18Slots(row, col))
            if (!cells_[n.row][n.col].empty()) ++out.blastReach;
    } else {
        Marks marked{};
        int group = after.markGroup(kind, row, col, marked);
        // The landed bubble counts towards the three, so two matching cells are enough. 'Z' bursts
        // even alone, with a group of 1.
        if (group >= 3 || kind == 'Z') {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    if (!marked[r][c]) continue;
                    ModelCell& m = after.cells_[r][c];
                    ++out.burst;
                    if (m.isBird) ++out.birdsFreed;
                    if (m.isSpecial) ++out.specialsHit;
                    // A cell losing its layer counts as burst yet remains occupied, so it can
                    // still hold others in the hanging check.
                    if (m.hasDouble) {
                        // the layer goes; the cell stays in its slot
                        m.hasDouble = false;
                        m.doubleLayer = '?';
                    } else {
                        m = ModelCell{};
                    }
                }
            }
        }
    }

    // When nothing bursts the bubble simply stays, and no cell is dropped.
    if (out.burst > 0) {
        Marks hanging{};
        after.markHanging(hanging, rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                ModelCell& m = after.cells_[r][c];
                if (m.empty() || hanging[r][c]) continue;
                if (m.isBird) ++out.birdsFreed;
                else ++out.dropped;
                m = ModelCell{};
            }
        }
    }

    // Both counts are capped before subtracting. The gain can be negative: a bubble that sticks in
    // the top row with 3 slots open leaves 2, giving -1.
    int waterBefore = std::min(emptyTopSlots(), kWaterDrops);
    int waterAfter = std::min(after.emptyTopSlots(), kWaterDrops);
    out.waterGained = waterAfter - waterBefore;

    // kRows means that no bird is left, being larger than any real distance. Columns are ignored:
    // landing in row 5 with the nearest bird in row 2 gives 3.
    out.birdDistance = kRows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (after.cells_[r][c].isBird) out.birdDistance = std::min(out.birdDistance, std::abs(r - row));
    return out;
}

}  // namespace bot
