/*
 * Checks the path of a shot from release to landing against a grid that each test lays out itself.
 * The flight test enters at shootStart and follows the bubble along its path; the others enter
 * through land(), which calls the landing step directly, so their frame counts start at the
 * impact. From there frames() moves time on at 60 frames a second, and the grid, positions and
 * flags are read between steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/LineBall.h"
#include "tests/board/ShotFixture.h"

namespace {

class ShotTest : public boardtest::ShotFixture {};

TEST_F(ShotTest, FlightFollowsThePathAt2500PointsASecond) {
    layout({"2"});
    GridGeometry g = board->geometry();
    // A path that bounces off the right wall at y 600, landing in (0, 11).
    engine::Vec2 start{400, 270}, bounce{g.W - g.R(), 600};
    // The path lists only the start and the bounce; the last leg ends at the landing marker's
    // slot, so the marker must be set before shootStart.
    board->lineBall->pathPoints = {start, bounce};
    board->landingMarker->row = 0;
    board->landingMarker->col = 11;
    board->landingMarker->setPosition(board->getPositionWithBubbleNode(0, 11));
    load('3');
    board->currentBubble->setPosition(start);
    board->shootStart({500, 400}, start);

    engine::Vec2 end = board->getPositionWithCoordinate(0, 11);
    float leg1 = BubbleClear::getdistanceWithPosition(start, bounce) / 2500.f;
    float total = leg1 + BubbleClear::getdistanceWithPosition(bounce, end) / 2500.f;
    EXPECT_TRUE(board->turnRunning);
    // The turn's clock covers the whole flight plus the 0.5 s of settling that land() also sets.
    EXPECT_NEAR(board->overTime, total + 0.5f, 1e-5);

    int legFrames = static_cast<int>(std::ceil(leg1 * 60));
    frames(legFrames);
    // Rounding up to whole frames can carry the bubble past the bounce by up to one frame of path,
    // 2500 / 60 or about 42 points, hence the wide tolerance.
    EXPECT_NEAR(board->currentBubble->getPositionX(), bounce.x, 30.f);  // at the wall
    int landFrames = static_cast<int>(std::ceil(total * 60));
    // Stops one frame short of the landing, counting the frames already run.
    frames(landFrames - legFrames - 1);
    EXPECT_EQ(at(0, 11), nullptr);  // still flying
    frames(1);
    ASSERT_NE(at(0, 11), nullptr);
    EXPECT_EQ(at(0, 11)->kind, '3');
    EXPECT_EQ(board->currentBubble->getPosition(), end);
    EXPECT_FALSE(board->currentBubble->isVisible());
    // A grid cell's tag is row * 100 + column + 100000, here 0 + 11 + 100000.
    EXPECT_EQ(at(0, 11)->getTag(), 100011);
}

TEST_F(ShotTest, RippleMovesNearCellsFurthest) {
    layout({"1", "00", "000"});
    GridGeometry g = board->geometry();
    PopCell* near = at(0, 0);
    engine::Vec2 home = near->getPosition();
    land('2', 2, 2);
    PopCell* landed = at(2, 2);
    engine::Vec2 landedHome = board->getPositionWithBubbleNode(2, 2);
    frames(6);  // the push takes 0.1 s
    engine::Vec2 d = home - landedHome;
    float dist = std::sqrt(d.x * d.x + d.y * d.y);
    engine::Vec2 moved = near->getPosition() - home;
    float push = std::sqrt(moved.x * moved.x + moved.y * moved.y);
    // The push shrinks with distance: H / 100 at the landed cell itself, falling to nothing at a
    // distance of H.
    EXPECT_NEAR(push, (g.H - dist) / 100.f, 0.2f);
    EXPECT_NEAR(landed->getPositionY(), landedHome.y - g.H / 100.f, 0.2f);  // the landed cell dips
    EXPECT_TRUE(near->rippling);
    frames(22);
    EXPECT_EQ(near->getPosition(), home);
    EXPECT_FALSE(near->rippling);
}

TEST_F(ShotTest, ACellWhoseRippleStopsKeepsItsOwnMoves) {
    // A missile or a bat takes a rippling cell over: from then on the ripple
    // leaves it where its own moves put it, and moves the others to the end.
    layout({"11", "00", "000"});
    PopCell* taken = at(0, 0);
    PopCell* other = at(0, 1);
    engine::Vec2 otherHome = other->getPosition();
    land('2', 2, 2);
    frames(3);
    // Stopped halfway through the 0.1 s push, while the ripple still has moves to make that could
    // overwrite the position set next.
    taken->stopRipple();
    const engine::Vec2 own{123, 456};
    taken->setPosition(own);
    frames(3);
    EXPECT_EQ(taken->getPosition(), own);
    EXPECT_NE(other->getPosition(), otherHome);
    EXPECT_TRUE(other->rippling);
    frames(22);
    EXPECT_EQ(taken->getPosition(), own);
    EXPECT_FALSE(taken->rippling);
    EXPECT_EQ(other->getPosition(), otherHome);
    EXPECT_FALSE(other->rippling);
}

TEST_F(ShotTest, ShotTakesOverATransparentBubbleInItsSlot) {
    layout({"1", "N"});
    // This reference keeps the bubble alive once the grid and the layer let go of it, so its
    // parent can still be read.
    engine::RefPtr<PopCell> glass(at(1, 0));
    land('3', 1, 0);
    EXPECT_EQ(at(1, 0)->kind, '3');
    EXPECT_EQ(glass->getParent(), nullptr);
}

TEST_F(ShotTest, BoostersSkipTheMatch) {
    for (char booster : {'!', 't'}) {
        SCOPED_TRACE(booster);
        layout({"11"});
        land(booster, 1, 0);
        // land() clears this flag first, so the landing step itself must have set it.
        EXPECT_TRUE(board->clearedThisTurn);
        EXPECT_EQ(at(1, 0), nullptr);
        EXPECT_FALSE(at(0, 0)->inMatch);  // no match search around a booster
        // Gives this booster two seconds to play out before the next pass replaces the grid on the
        // same board.
        frames(120);
    }
}

}  // namespace
