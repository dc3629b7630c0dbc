#pragma once

#include <array>

#include "engine/base/Types.h"

/// Slot of the board's grid; (-1, -1) stands for "no slot".
struct GridSlot {
    int row = -1;
    int col = -1;
    constexpr bool operator==(const GridSlot&) const = default;
    constexpr bool isValid() const { return row >= 0 && col >= 0; }
};

/// Up to six slots, in the fixed neighbour order the searches rely on.
struct SlotList {
    std::array<GridSlot, 18> slots{};
    int count = 0;
    void push(int r, int c) { slots[count++] = GridSlot{r, c}; }
    const GridSlot* begin() const { return slots.data(); }
    const GridSlot* end() const { return slots.data() + count; }
};

/// The hexagonal grid's measures for one visible size: W and H, the cell
/// diameter D = W / 12 and the row pitch R * sqrt(3). Odd rows sit half a
/// cell to the right. Row 0 is the top row, just under the ceiling line at
/// H - 85.
struct GridGeometry {
    static constexpr int kRows = 200;
    static constexpr int kCols = 12;
    static constexpr double kSqrt3 = 1.7320508075688772;
    static constexpr float kCeilingDrop = 85.f;

    float W = 800.f;
    float H = 1280.f;

    GridGeometry() = default;
    GridGeometry(float w, float h) : W(w), H(h) {}
    /// The engine's visible size now.
    static GridGeometry current();

    float D() const { return W / 12.f; }
    float R() const { return D() / 2.f; }
    float ceilingY() const { return H - kCeilingDrop; }

    static bool inGrid(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }

    /// Centre of a slot in the cell layer's coordinates.
    engine::Vec2 slotCentre(int row, int col) const;
    /// y of a row's centres in the cell layer's coordinates.
    float rowY(int row) const;

    /// Occupancy-free neighbour slots of (r, c) in list order: the bounds of
    /// the six-neighbour rule, and never a row at or past the last row.
    static SlotList near6Slots(int r, int c);
    /// Always six entries, (-1, -1) where a neighbour falls outside; the
    /// bounds differ slightly from near6Slots (odd rows stop one column
    /// earlier on the right of the same row).
    static std::array<GridSlot, 6> near6Vec(int r, int c);
    /// The slots at hexagonal distance one and two, inside the grid.
    static SlotList near18Slots(int r, int c);

    /// The cell layer's y that keeps the lowest occupied row in view.
    float autoMoveTarget(int lowestRow) const;
    /// The cell layer's y of the start-of-level scroll.
    float startScrollTarget(int rowCount) const;
    /// Seconds of the start-of-level scroll.
    static float startScrollDuration(int rowCount);
};
