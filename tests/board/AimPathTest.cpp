#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "board/AimPath.h"

namespace {

const GridGeometry kGeometry(800, 1280);  // D = 66.67, R = 33.33

/// A grid snapshot with cells at their slot centres.
struct Grid : AimGrid {
    explicit Grid(float y = 0) { layerY = y; }
    Grid& put(int r, int c, char k = '1') {
        kind[r][c] = k;
        engine::Vec2 p = kGeometry.slotCentre(r, c);
        p.y += layerY;
        position[r][c] = p;
        if (r > lastRow) lastRow = r;
        return *this;
    }
};

AimPath aimAt(engine::Vec2 touch, double layerY = 0) {
    engine::Vec2 ball = launcherPoint(kGeometry);
    bool vertical = touch.x == ball.x;
    double slope = (static_cast<double>(touch.y) - ball.y) / (static_cast<double>(touch.x) - ball.x);
    return buildAimPath(kGeometry, slope, kGeometry.H + layerY, vertical);
}

engine::Vec2 touchAtDegrees(double degrees, engine::Vec2 ball) {
    double t = degrees * M_PI / 180.0;
    return {static_cast<float>(ball.x + 300 * std::sin(t)), static_cast<float>(ball.y + 300 * std::cos(t))};
}

}  // namespace

TEST(AimCone, AcceptsUpTo67Point5DegreesEitherSide) {
    engine::Vec2 ball = launcherPoint(kGeometry);
    EXPECT_TRUE(aimAccepted(touchAtDegrees(0, ball), ball));
    EXPECT_TRUE(aimAccepted(touchAtDegrees(67.49, ball), ball));
    EXPECT_TRUE(aimAccepted(touchAtDegrees(-67.49, ball), ball));
    EXPECT_FALSE(aimAccepted(touchAtDegrees(67.6, ball), ball));
    EXPECT_FALSE(aimAccepted(touchAtDegrees(-67.6, ball), ball));
    EXPECT_FALSE(aimAccepted({ball.x + 100, ball.y}, ball));  // level with the ball
    EXPECT_TRUE(aimAccepted(ball, ball));  // on the ball: straight up
}

TEST(AimPath, OneLegPerBouncePointAndNoLegPastTheTop) {
    AimPath path = aimAt({700, 400});
    ASSERT_GE(path.points.size(), 3u);
    EXPECT_EQ(path.legs.size(), path.points.size() - 1);
    EXPECT_EQ(path.points[0], launcherPoint(kGeometry));
    float right = kGeometry.W - kGeometry.R(), left = kGeometry.R();
    for (size_t i = 1; i < path.points.size(); ++i) {
        EXPECT_FLOAT_EQ(path.points[i].x, i % 2 == 1 ? right : left) << i;  // first bounce on the right wall
        EXPECT_GT(path.points[i].y, path.points[i - 1].y);
        // leg i - 1 runs through points i - 1 and i
        const AimLeg& leg = path.legs[i - 1];
        EXPECT_NEAR(leg.a * path.points[i].x + leg.b * path.points[i].y + leg.c, 0, 1e-2);
        EXPECT_NEAR(leg.a * path.points[i - 1].x + leg.b * path.points[i - 1].y + leg.c, 0, 1e-2);
    }
    EXPECT_GT(path.points.back().y, kGeometry.H);
    EXPECT_LE(path.points[path.points.size() - 2].y, kGeometry.H);
    EXPECT_FLOAT_EQ(path.legs[1].a, -path.legs[0].a);

    // A scrolled board raises the top limit and lengthens the path.
    AimPath scrolled = aimAt({700, 400}, 2000);
    EXPECT_GT(scrolled.points.size(), path.points.size());
    EXPECT_GT(scrolled.points.back().y, kGeometry.H + 2000);
}

TEST(AimPath, VerticalShotIsOneLineThroughTheLauncher) {
    AimPath path = aimAt({400, 900});
    ASSERT_EQ(path.points.size(), 1u);
    ASSERT_EQ(path.legs.size(), 1u);
    EXPECT_FLOAT_EQ(path.legs[0].a, 1);
    EXPECT_FLOAT_EQ(path.legs[0].b, 0);
    EXPECT_FLOAT_EQ(path.legs[0].c, -400);
}

TEST(AimPath, DegenerateSlopeEnds) {
    AimPath path = buildAimPath(kGeometry, 0.0, kGeometry.H, false);
    EXPECT_LE(path.points.size(), 1001u);
    AimPath nan = buildAimPath(kGeometry, std::nan(""), kGeometry.H, false);
    EXPECT_LE(nan.points.size(), 1001u);
}

TEST(AimSearch, StraightShotHitsTheLowestCellInItsColumnAndLandsBelow) {
    Grid grid;
    // Row 0 full; row 1 (odd) has a cell whose centre is at x = 400.
    for (int c = 0; c < 12; ++c) grid.put(0, c);
    grid.put(1, 5);
    AimResult r = findLanding(kGeometry, grid, aimAt({400, 900}), true);
    ASSERT_TRUE(r.hasHit);
    EXPECT_EQ(r.hit, (GridSlot{1, 5}));
    EXPECT_EQ(r.hitLeg, 0);
    EXPECT_FLOAT_EQ(r.hitY, kGeometry.slotCentre(1, 5).y);
    // Below (1, 5): (2, 5) centred at 366.7 and (2, 6) at 433.3 are equally
    // far from x = 400 and equally long along the path; the later one wins.
    EXPECT_EQ(r.landing, (GridSlot{2, 6}));
}

TEST(AimSearch, EmptyBoardFallsBackToTheNearestTopRowSlot) {
    Grid grid;
    AimResult straight = findLanding(kGeometry, grid, aimAt({400, 900}), true);
    EXPECT_FALSE(straight.hasHit);
    // x = 400 is between columns 5 (366.7) and 6 (433.3); both are in reach
    // and equally long, the later candidate wins the tie.
    EXPECT_EQ(straight.landing, (GridSlot{0, 6}));
    AimResult left = findLanding(kGeometry, grid, aimAt({380, 900}), true);
    EXPECT_EQ(left.landing, (GridSlot{0, 5}));
}

TEST(AimSearch, HitCellWithNoReachableFreeNeighbourAimsAtSlotZeroZero) {
    Grid grid;
    for (int c = 0; c < 12; ++c) grid.put(0, c);
    // A leg along row 0: every top cell is in reach, the nearest to the
    // launcher is the hit; its free neighbours in row 1 lie a row pitch
    // (57.7) from the line, beyond the reach of 41.7.
    AimPath path;
    path.points = {launcherPoint(kGeometry)};
    path.legs = {AimLeg{0.f, -1.f, kGeometry.rowY(0)}};
    AimResult r = findLanding(kGeometry, grid, path, true);
    ASSERT_TRUE(r.hasHit);
    EXPECT_EQ(r.hit.row, 0);
    EXPECT_EQ(r.landing, (GridSlot{0, 0}));
}

TEST(AimSearch, TransparentBubbleStopsThePreviewButNotTheShot) {
    Grid grid;
    for (int c = 0; c < 12; ++c) grid.put(0, c);
    grid.put(1, 5, 'N');
    AimResult preview = findLanding(kGeometry, grid, aimAt({400, 900}), false);
    AimResult shot = findLanding(kGeometry, grid, aimAt({400, 900}), true);
    ASSERT_TRUE(preview.hasHit);
    EXPECT_EQ(preview.hit, (GridSlot{1, 5}));
    EXPECT_EQ(preview.landing, (GridSlot{2, 6}));
    ASSERT_TRUE(shot.hasHit);
    EXPECT_EQ(shot.hit.row, 0);  // it passes the transparent bubble
    // and may take the slot the transparent bubble holds
    EXPECT_EQ(shot.landing, (GridSlot{1, 5}));
}

TEST(AimSearch, NeverLandsInAnOddRowsEdgeColumn) {
    Grid grid;
    for (int c = 0; c < 12; ++c) grid.put(0, c);
    // A shot up the right wall: the hit cell (0, 11)'s neighbour (1, 11)
    // would be nearest, but its centre is on the screen edge.
    engine::Vec2 ball = launcherPoint(kGeometry);
    AimPath path;
    path.points = {ball, {kGeometry.W - kGeometry.R(), 700}};
    path.legs = {AimLeg{1.f, 0.f, -(kGeometry.W - kGeometry.R())}};
    AimResult r = findLanding(kGeometry, grid, path, true);
    ASSERT_TRUE(r.hasHit);
    EXPECT_EQ(r.hit, (GridSlot{0, 11}));
    EXPECT_EQ(r.landing, (GridSlot{1, 10}));
}

TEST(AimSearch, ScrolledBoardUsesBoardPositions) {
    Grid grid(500);
    for (int r = 0; r < 12; ++r) grid.put(r, 5);
    AimResult r = findLanding(kGeometry, grid, aimAt({366.7f, 900}, 500), true);
    ASSERT_TRUE(r.hasHit);
    EXPECT_EQ(r.hit, (GridSlot{11, 5}));
    EXPECT_EQ(r.landing.row, 12);
}

namespace {

/// The search as first written: every leg against every occupied slot, the
/// path walked in full for each length. The board's search skips rows and
/// columns a leg cannot reach; both must agree.
AimResult fullScan(const GridGeometry& g, const AimGrid& grid, const AimPath& path, bool forShot) {
    AimResult result;
    float reach = (g.W / 12.f) * 0.125f * 5.f;
    auto distance = [](const AimLeg& l, engine::Vec2 p) {
        double a = l.a, b = l.b, c = l.c;
        return std::fabs(a * p.x + b * p.y + c) / std::sqrt(a * a + b * b);
    };
    double best = 99999;
    for (size_t li = 0; li < path.legs.size(); ++li)
        for (int r = 0; r < GridGeometry::kRows; ++r)
            for (int c = 0; c < GridGeometry::kCols; ++c) {
                char k = grid.kind[r][c];
                if (k == '\0' || (forShot && k == 'N')) continue;
                if (!(distance(path.legs[li], grid.position[r][c]) < reach)) continue;
                double length = path.lengthTo(grid.position[r][c]);
                if (length <= best) {
                    best = length;
                    result.hasHit = true;
                    result.hit = {r, c};
                    result.hitLeg = static_cast<int>(li);
                }
            }
    std::vector<GridSlot> candidates;
    if (result.hasHit) {
        for (GridSlot s : GridGeometry::near6Vec(result.hit.row, result.hit.col)) candidates.push_back(s);
    } else {
        for (int c = 0; c < 12; ++c) candidates.push_back({0, c});
    }
    best = 99999;
    for (GridSlot s : candidates) {
        if (!s.isValid() || !isLandableSlot(s.row, s.col)) continue;
        char k = grid.kind[s.row][s.col];
        if (k != '\0' && !(forShot && k == 'N')) continue;
        engine::Vec2 centre = g.slotCentre(s.row, s.col);
        centre.y += grid.layerY;
        for (const AimLeg& leg : path.legs)
            if (distance(leg, centre) < reach && path.lengthTo(centre) <= best) {
                best = path.lengthTo(centre);
                result.landing = s;
            }
    }
    return result;
}

}  // namespace

TEST(AimSearch, PrunedSearchMatchesTheFullScan) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(-67.4, 67.4);
    for (int round = 0; round < 300; ++round) {
        int rows = 1 + static_cast<int>(random() % 200);
        Grid grid(static_cast<float>(kGeometry.autoMoveTarget(rows - 1)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 12; ++c) {
                unsigned roll = random() % 10;
                if (roll < 6) grid.put(r, c, roll == 0 ? 'N' : '1');
            }
        engine::Vec2 ball = launcherPoint(kGeometry);
        engine::Vec2 touch = touchAtDegrees(angle(random), ball);
        if (round % 25 == 0) touch.x = ball.x;  // a few straight shots
        AimPath path = aimAt(touch, grid.layerY);
        for (bool forShot : {false, true}) {
            AimResult fast = findLanding(kGeometry, grid, path, forShot);
            AimResult full = fullScan(kGeometry, grid, path, forShot);
            ASSERT_EQ(fast.hasHit, full.hasHit) << round;
            ASSERT_EQ(fast.hit, full.hit) << round;
            ASSERT_EQ(fast.hitLeg, full.hitLeg) << round;
            ASSERT_EQ(fast.landing, full.landing) << round;
        }
    }
}
