#pragma once

#include <cstdint>
#include <vector>

#include "board/GridGeometry.h"
#include "engine/base/Types.h"

/// A leg of the aiming path as a*x + b*y + c = 0 (plain value form of
/// LineFunction, for the searches).
struct AimLeg {
    float a = 0, b = -1, c = 0;
};

/// The reflected aiming path: the launcher point and the wall bounce points,
/// and one leg per point pair (leg i runs from point i to point i + 1). The
/// path stops right after the first bounce above the top limit, so no leg
/// lies past the top: its infinite line would reach back down into the board.
/// A vertical shot is one point and the single leg x = W / 2.
struct AimPath {
    std::vector<engine::Vec2> points;
    std::vector<AimLeg> legs;
    /// Path length from the launcher to p, walking the points below p.
    double lengthTo(engine::Vec2 p) const;
};

/// The launcher point, where every path starts.
inline engine::Vec2 launcherPoint(const GridGeometry& g) { return {g.W / 2.f, 270.f}; }

/// slope = (touch.y - ball.y) / (touch.x - ball.x); topLimit = H + the cell
/// layer's y. Bounces are capped, so a degenerate slope cannot loop forever.
AimPath buildAimPath(const GridGeometry& g, double slope, double topLimit, bool vertical);

/// Double-precision Euclidean distance.
double aimDistance(engine::Vec2 a, engine::Vec2 b);

/// What the hit search needs of the board: the kind in every slot ('\0' for
/// an empty slot) and the board position of each occupied slot's cell.
struct AimGrid {
    char kind[GridGeometry::kRows][GridGeometry::kCols] = {};
    engine::Vec2 position[GridGeometry::kRows][GridGeometry::kCols] = {};
    int lastRow = -1;  // lowest row that holds a cell; -1 when empty
    /// Rows from here on are empty: a refill clears only the rows above it.
    int filledRows = GridGeometry::kRows;
    float layerY = 0;  // the cell layer's y offset
};

struct AimResult {
    GridSlot landing{0, 0};
    bool hasHit = false;
    GridSlot hit;
    int hitLeg = -1;
    float hitY = 0;  // the hit cell's board y
};

/// The hit cell and the landing slot of a path. forShot skips transparent
/// bubbles as hits and lets the shot take a slot that holds one; the preview
/// (forShot false) stops at them.
AimResult findLanding(const GridGeometry& g, const AimGrid& grid, const AimPath& path, bool forShot);

/// The aim test: the touch lies within 67.5 degrees of vertical from the
/// ball (a touch on the ball itself passes and aims straight up).
bool aimAccepted(engine::Vec2 touch, engine::Vec2 ball);

/// An odd row's column 11 has its centre on the right screen edge, half off
/// the playfield; a shot never lands there.
inline bool isLandableSlot(int row, int col) { return !(row % 2 != 0 && col == 11); }
