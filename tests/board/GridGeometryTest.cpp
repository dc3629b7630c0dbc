/*
 * Checks the board's arithmetic against numbers worked out by hand: slot centres, neighbour lists
 * and scroll offsets. Odd rows sit half a cell to the right of even ones, so the neighbour rules
 * differ by row parity, and the cases cover both parities as well as the edges of the grid. The
 * tests share no state; those that need pixel sizes build their own 720 by 1280 geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/GridGeometry.h"

namespace {

// Copies the list into a vector, so that a comparison covers order and length as well as content.
std::vector<GridSlot> slots(const SlotList& list) { return {list.begin(), list.end()}; }

}  // namespace

TEST(GridGeometry, SlotCentresOfBothRowParities) {
    GridGeometry g(720, 1280);  // D = 60, R = 30
    EXPECT_FLOAT_EQ(g.slotCentre(0, 0).x, 30.f);
    EXPECT_FLOAT_EQ(g.slotCentre(0, 0).y, 1280.f - 85.f - 30.f);
    EXPECT_FLOAT_EQ(g.slotCentre(1, 0).x, 60.f);
    EXPECT_FLOAT_EQ(g.slotCentre(1, 0).y, static_cast<float>(1195.0 - 30.0 * 1.7320508075688772 - 30.0));
    // An odd row's column 11 sits on the right screen edge.
    EXPECT_FLOAT_EQ(g.slotCentre(1, 11).x, 720.f);
    EXPECT_FLOAT_EQ(g.slotCentre(0, 11).x, 690.f);
    // Row 199 lies near y = -9175.3, deep enough to show an error that grows with the row number.
    EXPECT_FLOAT_EQ(g.slotCentre(199, 5).y, static_cast<float>(1195.0 - (30.0 * 1.7320508075688772 * 199 + 30.0)));
}

TEST(GridGeometry, SixNeighboursAtTheEdgesInListOrder) {
    struct Case {
        int r, c;
        std::vector<GridSlot> expected;
    };
    // The order is the row above, the same row, then the row below, each from left to right. Above
    // and below, an even row touches columns c - 1 and c, an odd row c and c + 1.
    const std::vector<Case> cases = {
        {4, 0, {{3, 0}, {4, 1}, {5, 0}}},
        {5, 11, {{4, 11}, {5, 10}, {6, 11}}},
        {0, 0, {{0, 1}, {1, 0}}},
        {0, 11, {{0, 10}, {1, 10}}},
        // even row: (r + 1, 11) is not a neighbour, (r - 1, 11) is
        {2, 11, {{1, 10}, {1, 11}, {2, 10}, {3, 10}}},
        {3, 0, {{2, 0}, {2, 1}, {3, 1}, {4, 0}, {4, 1}}},
        {6, 5, {{5, 4}, {5, 5}, {6, 4}, {6, 6}, {7, 4}, {7, 5}}},
        {7, 5, {{6, 5}, {6, 6}, {7, 4}, {7, 6}, {8, 5}, {8, 6}}},
        // the last row has nothing below it
        {199, 4, {{198, 4}, {198, 5}, {199, 3}, {199, 5}}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(slots(GridGeometry::near6Slots(k.r, k.c)), k.expected) << "slot " << k.r << "," << k.c;
    }
}

TEST(GridGeometry, Near6VecKeepsSixEntriesWithItsOwnBounds) {
    const GridSlot none{-1, -1};
    using V = std::array<GridSlot, 6>;
    // Every direction keeps its own index, with {-1, -1} where there is no slot. The fourth entry
    // is none because column 11 of an odd row is not listed here, although near6Slots does return
    // such slots.
    EXPECT_EQ(GridGeometry::near6Vec(5, 10), (V{GridSlot{4, 10}, {4, 11}, {5, 9}, none, {6, 10}, {6, 11}}));
    EXPECT_EQ(GridGeometry::near6Vec(4, 0), (V{none, GridSlot{3, 0}, none, {4, 1}, none, {5, 0}}));
    EXPECT_EQ(GridGeometry::near6Vec(0, 11), (V{none, none, GridSlot{0, 10}, none, {1, 10}, none}));
    EXPECT_EQ(GridGeometry::near6Vec(5, 11), (V{GridSlot{4, 11}, none, {5, 10}, none, {6, 11}, none}));
    // Nothing below the last row, whatever the rule would list.
    EXPECT_EQ(GridGeometry::near6Vec(199, 3), (V{GridSlot{198, 3}, {198, 4}, {199, 2}, {199, 4}, none, none}));
}

TEST(GridGeometry, EighteenNeighbourRingStaysInTheGrid) {
    std::vector<GridSlot> inner = slots(GridGeometry::near18Slots(6, 5));
    EXPECT_EQ(inner.size(), 18u);
    std::vector<GridSlot> expectedRing = {{4, 4}, {4, 5}, {4, 6}, {8, 4}, {8, 5}, {8, 6}, {5, 3},
                                          {5, 6}, {7, 3},  {7, 6}, {6, 3}, {6, 7}};
    for (const GridSlot& s : expectedRing)
        EXPECT_NE(std::find(inner.begin(), inner.end(), s), inner.end()) << s.row << "," << s.col;
    // In an odd row the outer slots of the adjacent rows shift one column right: 4 and 7 here,
    // against 3 and 6 around (6, 5).
    std::vector<GridSlot> odd = slots(GridGeometry::near18Slots(7, 5));
    for (const GridSlot& s : std::vector<GridSlot>{{6, 4}, {6, 7}, {8, 4}, {8, 7}})
        EXPECT_NE(std::find(odd.begin(), odd.end(), s), odd.end()) << s.row << "," << s.col;
    for (const GridSlot& s : GridGeometry::near18Slots(0, 0))
        EXPECT_TRUE(GridGeometry::inGrid(s.row, s.col));
    for (const GridSlot& s : GridGeometry::near18Slots(199, 11))
        EXPECT_TRUE(GridGeometry::inGrid(s.row, s.col));
}

TEST(GridGeometry, AutoMoveTargetKeepsTheLowestRowInView) {
    GridGeometry g(720, 1280);
    EXPECT_NEAR(g.autoMoveTarget(20), 20 * 30 * std::sqrt(3.0) + 60 - 640 + 120, 1e-3);  // about 579.2
    EXPECT_NEAR(g.autoMoveTarget(20), 579.23f, 0.01f);
    // The margin of 120 is added only after the comparison with H / 2: 579.6 + 120 would exceed
    // 640, yet the target is 0.
    EXPECT_EQ(g.autoMoveTarget(10), 0.f);  // d of about 579.6 is not above H / 2
    EXPECT_EQ(g.autoMoveTarget(0), 0.f);
}

TEST(GridGeometry, StartScrollUsesRowCountWithoutMargin) {
    EXPECT_NEAR(GridGeometry::startScrollDuration(11), 11 * 4 / 150.0 + 1, 1e-6);  // about 1.29 s
    GridGeometry g(720, 1280);
    // 11 rows reach 571.6 + 60 = 631.6, just short of 640, so the board does not scroll.
    EXPECT_EQ(g.startScrollTarget(11), 0.f);
    EXPECT_NEAR(g.startScrollTarget(30), 30 * 30 * std::sqrt(3.0) + 60 - 640, 1e-3);
}
