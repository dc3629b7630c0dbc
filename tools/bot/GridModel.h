#pragma once

#include <array>
#include <cstdint>

#include "board/GridGeometry.h"

class BubbleClear;

namespace bot {

/// What the bot knows of one slot: a copy of the cell's kind and the flags
/// that decide whether it matches, holds on or counts for a goal.
struct ModelCell {
    char kind = '\0';  // '\0' for an empty slot
    char doubleLayer = '?';
    bool isColour = false;
    bool isBird = false;
    bool isSpecial = false;
    bool hasIce = false;
    bool hasNail = false;
    bool hasDouble = false;
    bool unmatchable = false;  // being cleared or losing its layer already
    bool empty() const { return kind == '\0'; }
};

/// What one shot would do, by the model.
struct ShotOutcome {
    int burst = 0;          // cells of the group that burst (or lose a layer)
    int dropped = 0;        // cells that lose their hold afterwards
    int birdsFreed = 0;     // birds in the group or among the dropped cells
    int waterGained = 0;    // top-row slots opened, up to the six drops
    int specialsHit = 0;    // special cells next to the landing slot or burst
    int sameNeighbours = 0; // same-colour neighbours when nothing bursts
    int landingRow = 0;
    int blastReach = 0;     // occupied slots two deep around a booster's slot
    int birdDistance = 0;   // rows from the landing slot to the nearest bird
};

/// A copy of the board's grid with the board's own neighbour rule, on which
/// the bot tries a shot without touching the game. It follows the match
/// rule, the burst of a group of three or more and the hanging check; the
/// specials are only counted, not played out.
class GridModel {
public:
    static constexpr int kRows = GridGeometry::kRows;
    static constexpr int kCols = GridGeometry::kCols;

    /// Copies the running board's grid.
    static GridModel fromBoard(const BubbleClear& board);

    ModelCell& at(int r, int c) { return cells_[r][c]; }
    const ModelCell& at(int r, int c) const { return cells_[r][c]; }
    void setNailsAnchor(bool nails) { nailsAnchor_ = nails; }
    int lowestRow() const;
    int birdCount() const;
    int emptyTopSlots() const;

    /// The shot of this kind landed at (row, col).
    ShotOutcome tryShot(char kind, int row, int col) const;

private:
    /// Marks the group a shot of this kind at (row, col) would burst.
    int markGroup(char kind, int row, int col, std::array<std::array<bool, kCols>, kRows>& marked) const;
    /// Marks every cell that hangs from the top row (or a nail); the rows
    /// from `rows` on are empty.
    void markHanging(std::array<std::array<bool, kCols>, kRows>& hanging, int rows) const;

    std::array<std::array<ModelCell, kCols>, kRows> cells_{};
    bool nailsAnchor_ = false;
};

}  // namespace bot
