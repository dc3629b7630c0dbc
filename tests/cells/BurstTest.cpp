/*
 * Builds small boards from text rows, sets off one burst or special cell, and checks the grid, the
 * score, the cell's flags and the effects attached to it. The usual path is layout to fill the
 * slots, at to pick a cell, a direct call on the cell or board (or land for a shot), then seconds
 * to run the actions forward. Grid changes are mostly checked before time runs, the visible
 * movement after it. Effects come from the shared AnimationPool, so several tests also check that
 * one was given back. A test that calls clearBubble itself must empty the slot too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/LineBall.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "tests/board/ShotFixture.h"

namespace {

// The aliases below name this same class, so the birds, water, spirits, bats and turntables get
// suites of their own while sharing one set of helpers.
class BurstTest : public boardtest::ShotFixture {
protected:
    /// The flying birds on the board's dialog parent (no host layer in tests).
    std::vector<Animations*> flyingBirds() const {
        std::vector<Animations*> out;
        // The range test relies on the six bird kinds being consecutive enum values. A bird that
        // has finished is no longer a child here, so an empty result means that none is in flight.
        for (engine::Node* n : board->dialogParent()->getChildren())
            if (auto* a = dynamic_cast<Animations*>(n); a && a->kind >= GAME_EFF_BIRD_1 && a->kind <= GAME_EFF_BIRD_6) out.push_back(a);
        return out;
    }
    // Counts direct children, not deeper ones. Callers compare with a count taken beforehand,
    // because the parent may hold pictures of the same name already.
    int childrenNamed(engine::Node* parent, const std::string& content) const {
        int n = 0;
        for (engine::Node* child : parent->getChildren()) n += CellArt::contentName(child) == content ? 1 : 0;
        return n;
    }
};

using BirdTest = BurstTest;
using WaterTest = BurstTest;
using SpiritTest = BurstTest;
using BatTest = BurstTest;
using TurntableTest = BurstTest;

TEST_F(BurstTest, BurstingTwiceScoresOnce) {
    layout({"12"});
    PopCell* cell = at(0, 0);
    // The first call takes the points and the two after it must find the cell already burst: the
    // score is 10, not 30.
    cell->clearBubble();
    cell->clearBubble();
    cell->noVoiceClear();
    board->emptySlot(cell);  // as every caller of a burst does
    EXPECT_EQ(board->score, 10);
    PopCell* other = at(0, 1);
    // The reverse order: the quiet burst comes first and earns the 10 points, so the clearBubble
    // after it adds nothing and the total goes from 10 to 20.
    other->noVoiceClear();
    other->clearBubble();
    board->emptySlot(other);
    EXPECT_EQ(board->score, 20);
    EXPECT_EQ(CellArt::labelText(other->scoreLabel), "10");
    EXPECT_TRUE(other->scoreLabel->isVisible());
}

TEST_F(BurstTest, PointsFollowTheChainLevel) {
    struct Case {
        int chain, points;
    };
    // Points grow by 10 for each chain level: level 0 gives 10 and level 2 gives 10 * (2 + 1) =
    // 30. The score is zeroed in each round so that it shows that round's burst alone.
    for (const Case& c : {Case{0, 10}, Case{1, 20}, Case{2, 30}}) {
        layout({"1"});
        board->score = 0;
        board->chainLevel = c.chain;
        PopCell* cell = at(0, 0);
        cell->clearBubble();
        board->emptySlot(cell);
        EXPECT_EQ(board->score, c.points);
        EXPECT_EQ(CellArt::labelText(cell->scoreLabel), std::to_string(c.points));
    }
}

TEST_F(BurstTest, ColourBurstShowsThePooledBurstAndLeavesAfterTwoSeconds) {
    layout({"3N"});
    // Puts a free effect of this kind in the pool before the 'N' bubble bursts and looks for one.
    AnimationPool::getInstance()->preCreate(GAME_EFF_TRANSPARENT, 1);
    PopCell* colour = at(0, 0);
    engine::RefPtr<PopCell> keepColour(colour);  // to see it leave
    colour->clearBubble();
    board->emptySlot(colour);
    seconds(0.15f);
    auto* burst = dynamic_cast<Animations*>(colour->getChildByTag(888));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->kind, GAME_EFF_BURST);
    EXPECT_TRUE(colour->hasBurstEffect);
    EXPECT_FALSE(colour->bodySprite->isVisible());
    PopCell* clear = at(0, 1);
    engine::RefPtr<PopCell> keepClear(clear);
    clear->clearBubble();
    board->emptySlot(clear);
    seconds(0.05f);
    ASSERT_NE(clear->getChildByTag(888), nullptr);
    EXPECT_EQ(dynamic_cast<Animations*>(clear->getChildByTag(888))->kind, GAME_EFF_TRANSPARENT);
    // The colour bubble has now had 0.15 + 0.05 + 2 = 2.2 seconds and the clear one 2.05, so both
    // are just past their two seconds.
    seconds(2.f);
    EXPECT_FALSE(colour->isRunning());
    EXPECT_FALSE(clear->isRunning());
    // The pooled effect outlives the cell that showed it; a cleared inUse lets another burst take
    // it.
    EXPECT_FALSE(burst->inUse);
}

TEST_F(BurstTest, OverlaysGoWithTheBurst) {
    // The four bubbles have different colours and each carries one overlay; the entries read row,
    // column, overlay.
    layout({"1234"}, {{0, 0, "ice"}, {0, 1, "double5"}, {0, 2, "cloud"}, {0, 3, "bat"}});
    std::vector<PopCell*> cells{at(0, 0), at(0, 1), at(0, 2), at(0, 3)};
    for (PopCell* cell : cells) {
        cell->clearBubble();
        board->emptySlot(cell);
    }
    EXPECT_FALSE(cells[0]->hasIce);
    EXPECT_FALSE(cells[0]->iceSprite->isVisible());
    EXPECT_FALSE(cells[1]->doubleSprite->isVisible());
    EXPECT_FALSE(cells[2]->hasCloud);
    EXPECT_FALSE(cells[3]->hasBat);
    // Tag 893 is also used for the burst of a peeled double layer, so the kind is checked as well
    // as the tag.
    auto* bat = dynamic_cast<Animations*>(cells[3]->getChildByTag(893));
    ASSERT_NE(bat, nullptr);  // the bat escapes
    EXPECT_EQ(bat->kind, GAME_EFF_BAT);
    EXPECT_FALSE(cells[3]->batSprite->isVisible());
}

TEST_F(BirdTest, BirdBurstByAMatchFliesOffInItsColour) {
    // A bird of colour '2' in a group of 2s.
    layout({"B2"});
    // Slot (1, 0) touches both (0, 0) and (0, 1), so the shot, the bird and the plain 2 make a
    // group of three.
    land('2', 1, 0);
    seconds(0.1f);  // the cascade reaches the bird
    std::vector<Animations*> birds = flyingBirds();
    ASSERT_EQ(birds.size(), 1u);
    // Bird kinds follow the colour digits: '2' is one after '1', hence the first bird kind plus 1.
    EXPECT_EQ(birds[0]->kind, GAME_EFF_BIRD_1 + 1);
    EXPECT_EQ(birds[0]->getLocalZOrder(), 10000);
    engine::Vec2 start = birds[0]->getPosition();
    seconds(1.5f);
    EXPECT_NE(birds[0]->getPosition(), start);  // on its way after the wait
    seconds(1.f);
    EXPECT_TRUE(flyingBirds().empty());
    EXPECT_FALSE(birds[0]->inUse);
}

TEST_F(BirdTest, BirdBurstByAMissileOnlyBursts) {
    // The empty slot between bird and missile shows that the missile reaches along the row. The
    // bird is cleared like a plain bubble and none is sent flying.
    layout({"B0G"});
    PopCell* bird = at(0, 0);
    board->doMissile(at(0, 2));
    seconds(0.2f);
    EXPECT_TRUE(bird->isCleared);
    EXPECT_TRUE(flyingBirds().empty());
}

TEST_F(SpiritTest, SpiritReleasedWhenOnlyItsOwnCellIsLeftBurstsInPlace) {
    layout({"1"}, {{0, 0, "spirit"}});
    PopCell* cell = at(0, 0);
    // With no other bubble to fly to, the spirit's own cell bursts at once, before any time has
    // run, for the usual 10 points.
    board->doSpirit(cell);
    EXPECT_TRUE(cell->isCleared);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_EQ(board->score, 10);  // burst, not flown
    EXPECT_FALSE(cell->hasSpirit);
}

TEST_F(SpiritTest, SpiritFliesToABubbleAndBurstsItsGroup) {
    layout({"1333"}, {{0, 0, "spirit"}});
    PopCell* spirit = at(0, 0);
    engine::RefPtr<PopCell> keep(spirit);
    board->doSpirit(spirit);
    EXPECT_EQ(at(0, 0), nullptr);
    // This is checked before the first tick: the turn's overTime already covers the flight, which
    // reaches its target within the next 1.05 seconds.
    EXPECT_GE(board->overTime, 1.1f);
    seconds(1.05f);
    // It chose a target: its group is marked and the target left its slot.
    int targeted = 0;
    // The test does not fix which of the three 3s is chosen, so it counts emptied slots. Exactly
    // one is empty at this moment; its two partners burst later.
    for (int c = 1; c < 4; ++c)
        if (!at(0, c)) ++targeted;
    EXPECT_EQ(targeted, 1);
    seconds(1.f);
    EXPECT_EQ(gridText(1)[0], "000000000000");
    seconds(2.5f);
    EXPECT_FALSE(spirit->isRunning());
}

TEST_F(BatTest, BatCarriesItsBubbleToANewSlot) {
    // The bubble in row 4 has nothing above it and would drop, while the pair in row 0 hangs from
    // the top. The bat must save the loose one.
    std::vector<std::string> rows(5, "000000000000");
    rows[0] = "11";
    rows[4] = "00000003";
    layout(rows, {{4, 7, "bat"}});
    PopCell* carried = at(4, 7);
    board->findBubbleToDrop();
    EXPECT_EQ(at(4, 7), nullptr);
    ASSERT_TRUE(carried->row <= 1) << carried->row;  // beside the hanging pair or in the top row
    // The grid slot, row, column and tag change at once, and the picture catches up during the
    // flight. Code that reads the grid in between already sees the new place.
    EXPECT_EQ(at(carried->row, carried->col), carried);
    EXPECT_EQ(carried->getTag(), carried->row * 100 + carried->col + 100000);
    EXPECT_TRUE(carried->batFlying);
    EXPECT_TRUE(board->turnRunning);
    seconds(0.9f);
    EXPECT_FALSE(carried->batFlying);
    engine::Vec2 slot = board->getPositionWithBubbleNode(carried->row, carried->col);
    EXPECT_NEAR(carried->getPositionX(), slot.x, 1e-3);
    EXPECT_NEAR(carried->getPositionY(), slot.y, 1e-3);
    EXPECT_TRUE(carried->hasBat);
    EXPECT_FALSE(carried->isCleared);
}

TEST_F(TurntableTest, TurnMovesTheRingOneStep) {
    // Even row 2, column 5: up-right (1,5), right (2,6), down-right (3,5),
    // down-left (3,4), left (2,4), up-left (1,4).
    layout({"111111111111", "000012000000", "00003R400000", "000065000000"});
    // The cells are noted before the turn, because afterwards at would return their successors.
    std::vector<PopCell*> ring = {at(1, 5), at(2, 6), at(3, 5), at(3, 4), at(2, 4), at(1, 4)};
    board->turntableAction(at(2, 5));
    // Each position takes the cell of the next one.
    const int slots[6][2] = {{1, 5}, {2, 6}, {3, 5}, {3, 4}, {2, 4}, {1, 4}};
    for (int i = 0; i < 6; ++i) {
        // Slot 0, (1, 5), gets the cell from (2, 6). For i = 5 the remainder wraps to 0, so (1, 4)
        // gets the cell that was at (1, 5).
        PopCell* moved = ring[static_cast<size_t>((i + 1) % 6)];
        EXPECT_EQ(at(slots[i][0], slots[i][1]), moved) << i;
        EXPECT_EQ(moved->row, slots[i][0]);
        EXPECT_EQ(moved->col, slots[i][1]);
        EXPECT_EQ(moved->getTag(), slots[i][0] * 100 + 100000 + slots[i][1]);
    }
    EXPECT_TRUE(board->turntableBusy);
    seconds(0.55f);
    EXPECT_FALSE(board->turntableBusy);
    // Six places make a full circle, so one step is 360 / 6 = 60 degrees; it is negative because
    // the ring turns anticlockwise.
    EXPECT_NEAR(at(2, 5)->getRotation(), -60.f, 1e-3);
    EXPECT_EQ(ring[1]->getPosition(), board->getPositionWithBubbleNode(1, 5));
}

TEST_F(TurntableTest, RingAtTheGridEdgeTurnsWhatLiesInside) {
    // Row 0, column 0: only right (0,1) and down-right (1,0) lie inside.
    layout({"R1", "2"});
    PopCell* right = at(0, 1);
    PopCell* below = at(1, 0);
    // With two slots inside the grid, taking the next one's cell amounts to a swap.
    board->turntableAction(at(0, 0));
    EXPECT_EQ(at(0, 1), below);
    EXPECT_EQ(at(1, 0), right);
    // Last column of an odd row: the slot past its end is never used.
    layout({"111111111111", "00000000003R", "000000000004"});
    // Three neighbours lie inside here: down-left (2, 11), left (1, 10) and up-left (0, 11). The
    // ring closes over the gap outside, so down-left takes from left and left from up-left.
    PopCell* left = at(1, 10);
    PopCell* top = at(0, 11);
    board->turntableAction(at(1, 11));
    EXPECT_EQ(at(2, 11), left);
    EXPECT_EQ(at(1, 10), top);
    seconds(1.1f);
}

TEST_F(WaterTest, AllTwelveTopSlotsEmptyLetOnlySixDropsFly) {
    board->goalType = 2;
    layout({"000000000000", "111111111111"});
    int before = childrenNamed(board->dialogParent(), "water.png");
    board->waterN();
    EXPECT_EQ(board->collected, 6);
    EXPECT_EQ(childrenNamed(board->dialogParent(), "water.png") - before, 6);
    // The slots beyond the sixth are marked taken as well, though they send no drop and add
    // nothing to collected.
    for (bool taken : board->waterTaken) EXPECT_TRUE(taken);
    // A top slot filled again takes its drop back.
    PopCell* refill = PopCell::createWithType('2', 0, 4);
    board->cellLayer->addChild(refill, 1);
    // The new cell is added to the layer as a child and also entered in the grid slot. The next
    // waterN then finds column 4 filled, clears its mark and lowers collected from 6 to 5.
    board->cellLayer->setCell(0, 4, refill);
    board->waterN();
    EXPECT_EQ(board->collected, 5);
    EXPECT_FALSE(board->waterTaken[4]);
    seconds(3.f);
    EXPECT_EQ(childrenNamed(board->dialogParent(), "water.png"), before);  // the drops arrived and went
}

TEST_F(WaterTest, NothingWithoutTheWaterGoal) {
    // The top row is just as empty as in the water test, so the goal type alone keeps collected at
    // 0.
    board->goalType = 1;
    layout({"000000000000", "1"});
    board->waterN();
    EXPECT_EQ(board->collected, 0);
}

TEST_F(BurstTest, TransparentBubbleOnTheShotsPathBurstsAsTheShotPasses) {
    // A shot up the middle to (2, 6) passes (4, 6) and misses (4, 0).
    layout({"111111111111", "11111111111", "000000000000", "000000000000", "N00000N"});
    PopCell* onPath = at(4, 6);
    PopCell* aside = at(4, 0);
    // No aiming has taken place, so the path and the landing marker's slot and position are filled
    // in by hand before the call.
    board->lineBall->pathPoints = {{400, 270}};
    board->landingMarker->row = 2;
    board->landingMarker->col = 6;
    board->landingMarker->setPosition(board->getPositionWithBubbleNode(2, 6));
    board->doTransparent({400, 700}, {400, 270});
    EXPECT_EQ(at(4, 6), onPath);  // not yet: the shot is on its way
    seconds(0.3f);
    EXPECT_EQ(at(4, 6), nullptr);
    EXPECT_TRUE(onPath->isCleared);
    EXPECT_EQ(at(4, 0), aside);
    EXPECT_FALSE(aside->isCleared);
}

TEST_F(BurstTest, WinShowerSendsThirtyBubblesUpAndTheyGo) {
    engine::Node* layer = board;  // no content layer when the board runs alone
    size_t before = layer->getChildren().size();
    board->colouredFruit();
    std::vector<engine::Node*> bubbles;
    // The layer holds other children too, so the shower is picked out by its z-order and by
    // picture names that begin with PopColor.
    for (engine::Node* n : layer->getChildren())
        if (n->getLocalZOrder() >= 39974 && CellArt::contentName(n).rfind("PopColor", 0) == 0) bubbles.push_back(n);
    ASSERT_EQ(bubbles.size(), 30u);
    EXPECT_FLOAT_EQ(bubbles[0]->getScale(), 0.5f);
    // Index 29 gives 0.773 + 1.2, about 1.973. The same formula would give 1.2 for index 0, yet
    // that bubble starts at 0.5, so its size has to be checked separately.
    EXPECT_FLOAT_EQ(bubbles[29]->getScale(), 29 * 0.8f / 30 + 1.2f);
    EXPECT_EQ(bubbles[0]->getPosition(), engine::Vec2(400, -50));
    seconds(0.8f);
    // These are plain pointers without a hold, so positions are read while the bubbles are still
    // on the layer. After the next wait just the child count is used.
    for (engine::Node* b : bubbles) EXPECT_GT(b->getPositionY(), 1280.f);  // up past the top
    seconds(2.f);
    EXPECT_EQ(layer->getChildren().size(), before);
}

TEST_F(SpiritTest, FigureOfEightReturnsToItsCentre) {
    engine::Node* spirit = engine::Node::create();
    spirit->setPosition({300, 500});
    board->addChild(spirit);
    auto* eight = dynamic_cast<engine::FiniteTimeAction*>(board->bezier8Moving({300, 500}));
    ASSERT_NE(eight, nullptr);
    EXPECT_NEAR(eight->getDuration(), 1.2f, 1e-4);
    spirit->runAction(eight);
    // A quarter of the 1.2 seconds: the spirit is over the centre again at the top of the upper
    // loop and at its smallest checked scale. The later wait brings the total to 1.3, past the
    // end.
    seconds(0.3f);
    EXPECT_NEAR(spirit->getPositionX(), 300.f, 0.5f);
    EXPECT_GT(spirit->getPositionY(), 529.f);  // a loop above, 30 to 80 high
    EXPECT_NEAR(spirit->getScale(), 0.8f, 0.02f);
    seconds(1.f);
    EXPECT_NEAR(spirit->getPositionX(), 300.f, 0.5f);
    EXPECT_NEAR(spirit->getPositionY(), 500.f, 0.5f);
    EXPECT_NEAR(spirit->getScale(), 1.f, 1e-3);
}

}  // namespace
