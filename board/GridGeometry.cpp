/*
 * Turns grid slots into positions and back-to-back neighbour lists for a hexagonal board, and
 * works out how far the layer scrolls. Every length follows from the visible size, while the
 * neighbour functions are static and need only row and column. Which columns touch across two rows
 * depends on whether the row is odd, so each neighbour function splits on that.
 */
#include "board/GridGeometry.h"

#include "engine/scene/Director.h"

GridGeometry GridGeometry::current() {
    engine::Size size = engine::Director::getInstance().getVisibleSize();
    return GridGeometry(size.width, size.height);
}

float GridGeometry::rowY(int row) const {
    double r = R();
    // Row 0 is centred one radius below the ceiling. At 800 x 1280 the ceiling is at 1195 and R is
    // 33.33, so row 0 lies at about 1161.7 and row 1 at 1103.9.
    return static_cast<float>(static_cast<double>(ceilingY()) - (r * kSqrt3 * row + r));
}

engine::Vec2 GridGeometry::slotCentre(int row, int col) const {
    float d = D();
    float x = d * static_cast<float>(col) + ((row % 2 != 0) ? d : d / 2.f);
    return {x, rowY(row)};
}

SlotList GridGeometry::near6Slots(int r, int c) {
    SlotList list;
    // The row below the last row does not exist; levels never get there, but
    // a search must not step outside the grid whatever it is given.
    bool below = r + 1 < kRows;
    // An even row touches columns c - 1 and c in the rows above and below, an odd row c and c + 1.
    // So (2, 5) touches (1, 4) and (1, 5), but (3, 5) touches (2, 5) and (2, 6).
    if (r % 2 == 0) {
        if (r > 0 && c > 0) list.push(r - 1, c - 1);
        if (r > 0) list.push(r - 1, c);
        if (c > 0) list.push(r, c - 1);
        if (c <= 10) list.push(r, c + 1);
        if (below && c > 0) list.push(r + 1, c - 1);
        if (below && c <= 10) list.push(r + 1, c);
    } else {
        if (r > 0) list.push(r - 1, c);
        if (r > 0 && c <= 10) list.push(r - 1, c + 1);
        if (c > 0) list.push(r, c - 1);
        if (c <= 10) list.push(r, c + 1);
        if (below) list.push(r + 1, c);
        if (below && c <= 10) list.push(r + 1, c + 1);
    }
    return list;
}

std::array<GridSlot, 6> GridGeometry::near6Vec(int r, int c) {
    std::array<GridSlot, 6> out{};
    auto put = [&](int i, bool ok, int rr, int cc) {
        // A missing neighbour leaves its entry at (-1, -1) instead of closing the gap, so each
        // index keeps its direction. For (0, 0) only entries 3 and 5 are filled, with (0, 1) and
        // (1, 0).
        if (ok && inGrid(rr, cc)) out[i] = GridSlot{rr, cc};
    };
    if (r % 2 == 0) {
        put(0, r > 0 && c > 0, r - 1, c - 1);
        put(1, r > 0 && c <= 11, r - 1, c);
        put(2, c > 0, r, c - 1);
        put(3, c <= 10, r, c + 1);
        put(4, c > 0, r + 1, c - 1);
        put(5, c <= 10, r + 1, c);
    } else {
        put(0, r > 0, r - 1, c);
        put(1, r > 0 && c + 1 <= 11, r - 1, c + 1);
        put(2, c > 0, r, c - 1);
        put(3, c <= 9, r, c + 1);
        put(4, true, r + 1, c);
        put(5, c <= 10, r + 1, c + 1);
    }
    return out;
}

SlotList GridGeometry::near18Slots(int r, int c) {
    SlotList list;
    for (const GridSlot& s : near6Slots(r, c)) list.push(s.row, s.col);
    auto add = [&](int rr, int cc) {
        if (inGrid(rr, cc)) list.push(rr, cc);
    };
    for (int dr : {-2, 2})
        for (int dc = -1; dc <= 1; ++dc) add(r + dr, c + dc);
    // These are the columns just outside the two direct neighbours: for (4, 5), row 3 already has
    // 4 and 5, so 3 and 6 are added. At most 6 + 6 + 4 + 2 = 18 slots result, exactly what
    // SlotList can hold.
    int left = (r % 2 != 0) ? -1 : -2;
    int right = (r % 2 != 0) ? 2 : 1;
    for (int dr : {-1, 1}) {
        add(r + dr, c + left);
        add(r + dr, c + right);
    }
    add(r, c - 2);
    add(r, c + 2);
    return list;
}

float GridGeometry::autoMoveTarget(int lowestRow) const {
    // Distance from the ceiling to the bottom edge of the lowest row. At 800 x 1280, row 9 gives
    // 586.3, under half the height, so the target is 0; row 10 gives 644.0 and a target of 4.0 +
    // 133.3 = 137.4.
    double d = lowestRow * static_cast<double>(R()) * kSqrt3 + D();
    if (d <= H / 2.0) return 0.f;
    return static_cast<float>(d - H / 2.0 + 2.0 * D());
}

float GridGeometry::startScrollTarget(int rowCount) const {
    double y = rowCount * static_cast<double>(R()) * kSqrt3 + D() - H / 2.0;
    return y > 0 ? static_cast<float>(y) : 0.f;
}

float GridGeometry::startScrollDuration(int rowCount) {
    return static_cast<float>(rowCount) * 4.f / 150.f + 1.f;
}
