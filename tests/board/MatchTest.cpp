/*
 * Drives the board's match search and burst cascade on small hand-laid grids and checks the marks,
 * bursts, scores and praise that follow. Most tests put the shot into its slot with place(), let
 * matchBubbleToClear() mark its group, then pass the same cell to clearBubbles(), which bursts the
 * group over the next frames. The search has to run first, as the burst is decided on the group it
 * marked. The chameleon tests use land() and settle() instead, because their second match comes
 * when the turn ends. Slot (1, 0) touches both (0, 0) and (0, 1).
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/board/ShotFixture.h"

namespace {

using Slot = std::pair<int, int>;

class MatchTest : public boardtest::ShotFixture {
protected:
    /// Puts the shot's cell into its slot as the landing step does, without
    /// resolving it.
    PopCell* place(char kind, int r, int c) {
        load(kind);
        PopCell* cell = PopCell::createWithType(kind, r, c);
        // The shot belongs to its own group from the start, which is why each expected list in the
        // match table contains the landing slot.
        cell->inMatch = true;
        cell->setPosition(board->getPositionWithBubbleNode(r, c));
        board->cellLayer->addChild(cell, 1);
        board->cellLayer->setCell(r, c, cell);
        // This flag sits on the board, not on the cell, and layout() does not reset it, so a loop
        // that goes on to another shot has to clear it itself.
        if (kind == 'Z') board->colourBallShot = true;
        return cell;
    }
    // Scans row by row from the left. Expected lists are compared element by element, so they must
    // be written in the same reading order.
    std::vector<Slot> marked() const {
        std::vector<Slot> out;
        for (int r = 0; r < BubbleNode::kRows; ++r)
            for (int c = 0; c < BubbleNode::kCols; ++c)
                if (at(r, c) && at(r, c)->inMatch) out.emplace_back(r, c);
        return out;
    }
};

struct MatchCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<boardtest::Special> specials;
    char shot;
    Slot landing;
    std::vector<Slot> expected;
};

TEST_F(MatchTest, MatchRuleMarksTheGroupOfTheShot) {
    // In the double layer cases (1, 0) is a '2' under a '5' layer. A '5' shot at (2, 0) enters
    // through the layer and goes on to the '5' at (0, 0); a '2' shot enters through the kind and
    // goes on to the '2' at (0, 1). In the ice case (1, 0) is the only way up from (2, 0), so the
    // '3's of row 0 stay unmarked too.
    const std::vector<MatchCase> cases = {
        {"two touching cells of the colour", {"11"}, {}, '1', {1, 0}, {{0, 0}, {0, 1}, {1, 0}}},
        {"another colour stays out", {"12"}, {}, '1', {1, 0}, {{0, 0}, {1, 0}}},
        {"a bird matches as its colour", {"B2"}, {}, '2', {1, 0}, {{0, 0}, {0, 1}, {1, 0}}},
        {"ice is neither marked nor crossed", {"33", "3"}, {{1, 0, "ice"}}, '3', {2, 0}, {{2, 0}}},
        {"a double layer matches its layer and passes it on", {"52", "2"}, {{1, 0, "double5"}}, '5', {2, 0},
         {{0, 0}, {1, 0}, {2, 0}}},
        {"a double layer matches its own kind too", {"52", "2"}, {{1, 0, "double5"}}, '2', {2, 0},
         {{0, 1}, {1, 0}, {2, 0}}},
        {"the colour ball takes every colour and its group", {"144"}, {}, 'Z', {1, 0},
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}}},
        {"spiders and specials never join", {"1S", "01"}, {}, '1', {1, 0}, {{0, 0}, {1, 0}, {1, 1}}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        layout(c.rows, c.specials);
        PopCell* shot = place(c.shot, c.landing.first, c.landing.second);
        board->clearVisited();
        board->matchBubbleToClear(shot);
        EXPECT_EQ(marked(), c.expected);
        board->colourBallShot = false;
    }
}

// Either '5' or '2' can mark this cell, and the peel ends differently for each, so the search has
// to leave behind which colour arrived.
TEST_F(MatchTest, DoubleLayerRemembersTheColourThatReachedIt) {
    layout({"52", "2"}, {{1, 0, "double5"}});
    PopCell* shot = place('5', 2, 0);
    board->matchBubbleToClear(shot);
    EXPECT_EQ(at(1, 0)->matchColour, '5');
}

TEST_F(MatchTest, BurstDecision) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        char shot;
        bool targeted;
        std::vector<std::string> after;  // row 0 and row 1 once the turn settled
        int score;
    };
    // A burst cell scores 10 here, and so does a shot eaten by a spider. Two cells of a colour are
    // one short of a burst, but the colour ball and a targeted shot are exempt from that minimum.
    const std::vector<Case> cases = {
        {"three burst", {"11"}, '1', false, {"000000000000", "000000000000"}, 30},
        {"a spider eats a shot that made no match", {"1S"}, '1', false, {"1S0000000000", "000000000000"}, 10},
        {"the colour ball bursts even a pair", {"1"}, 'Z', false, {"000000000000", "000000000000"}, 20},
        {"a spirit's target bursts alone", {"2"}, '1', true, {"200000000000", "000000000000"}, 10},
        {"a lone shot stays without a spider", {"2"}, '1', false, {"200000000000", "100000000000"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout(c.rows);
        board->score = 0;
        load(c.shot);
        PopCell* shot = place(c.shot, 1, 0);
        shot->targeted = c.targeted;
        board->clearVisited();
        board->matchBubbleToClear(shot);
        board->clearBubbles(shot);
        // Marks may outlast clearBubbles() only while a burst is under way and outer rings wait
        // their turn; a refused match must leave none.
        EXPECT_TRUE(marked().empty() || board->clearedThisTurn);
        frames(30);
        EXPECT_EQ(gridText(2), c.after);
        EXPECT_EQ(board->score, c.score);
        // land() would reset this for a new turn, but place() does not, so the next case would
        // inherit it.
        board->clearedThisTurn = false;
        board->colourBallShot = false;
    }
}

TEST_F(MatchTest, SpiderEatsTheShotAndLeavesItsNeighbour) {
    layout({"1S"});
    PopCell* shot = place('1', 1, 0);
    board->matchBubbleToClear(shot);
    board->clearBubbles(shot);
    // The slot is already empty although no frame has run: the spider's meal does not wait for the
    // cascade.
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_TRUE(shot->isCleared);
    ASSERT_NE(at(0, 0), nullptr);
    EXPECT_FALSE(at(0, 0)->inMatch);
    EXPECT_FALSE(board->clearedThisTurn);
    auto sounds = soundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sounds/spider.mp3"), sounds.end());
}

TEST_F(MatchTest, CascadeBurstsOneRingPerStep) {
    layout({"0111111"});
    PopCell* shot = place('1', 0, 0);
    board->matchBubbleToClear(shot);
    board->clearBubbles(shot);
    EXPECT_TRUE(shot->isCleared);
    // Ring k bursts 0.07 s after ring k - 1: at 60 frames a second that is
    // the fifth frame after the ring before it.
    for (int ring = 1; ring <= 6; ++ring) {
        // The wait starts afresh at each ring: 0.07 s is 4.2 frames, rounded up to 5, so ring 2
        // goes on frame 10. Timed from the shot, 0.14 s would already be over on frame 9.
        SCOPED_TRACE(ring);
        frames(4);
        EXPECT_FALSE(at(0, ring) == nullptr) << "burst a frame early";
        frames(1);
        EXPECT_EQ(at(0, ring), nullptr);
    }
    EXPECT_EQ(board->score, 70);
}

TEST_F(MatchTest, DoubleLayerPeelsAndTheCascadeGoesOn) {
    layout({"52", "2"}, {{1, 0, "double5"}});
    PopCell* shot = place('5', 2, 0);
    board->matchBubbleToClear(shot);
    board->clearBubbles(shot);
    frames(30);
    // The layer is gone; a match of the layer's own colour leaves the cell
    // its kind.
    ASSERT_NE(at(1, 0), nullptr);
    EXPECT_FALSE(at(1, 0)->hasDouble);
    EXPECT_EQ(at(1, 0)->kind, '2');
    EXPECT_EQ(at(0, 0), nullptr);  // reached through the peeled cell
    EXPECT_NE(at(0, 1), nullptr);
    // The peeled cell scores like a burst one: shot, peel and (0, 0) give 3 * 10.
    EXPECT_EQ(board->score, 30);

    // Reached by its own colour, the cell turns into the layer's colour.
    layout({"52", "2"}, {{1, 0, "double5"}});
    shot = place('2', 2, 0);
    board->matchBubbleToClear(shot);
    board->clearBubbles(shot);
    frames(30);
    ASSERT_NE(at(1, 0), nullptr);
    EXPECT_EQ(at(1, 0)->kind, '5');
    EXPECT_EQ(at(1, 0)->doubleLayer, '?');
}

TEST_F(MatchTest, CellBurstByAnotherEffectScoresOnce) {
    layout({"111"});
    PopCell* shot = place('1', 1, 0);
    board->matchBubbleToClear(shot);
    board->clearBubbles(shot);
    // Something else bursts (0, 2) before its ring comes; its slot is
    // emptied later by that effect, as a missile does.
    at(0, 2)->clearBubble();
    frames(30);
    // Four cells at 10 each; counting (0, 2) again when its ring comes would give 50.
    EXPECT_EQ(board->score, 40);
}

TEST_F(MatchTest, PraiseClasses) {
    // The level does not simply rise with the size: exactly 10 cells give 0, between 1 for 9 and 2
    // for 11.
    const std::vector<std::pair<int, int>> table = {{6, 0}, {7, 1}, {9, 1}, {10, 0}, {11, 2}, {14, 2}, {15, 3}};
    for (auto [size, praise] : table) {
        SCOPED_TRACE(size);
        EXPECT_EQ(BubbleClear::praiseLevelFor(size), praise);
        // The same through a real group: the shot at (0, 0) and size - 1
        // cells after it in reading order.
        std::vector<std::string> rows = {"011111111111", "000000000000"};
        // For size 15 row 0 holds 11 cells beside the shot's slot and this loop adds 3 in row 1: 1
        // + 11 + 3.
        for (int i = 12; i < size; ++i) rows[1][i - 12] = '1';
        if (size <= 12) rows[0] = "0" + std::string(size - 1, '1');
        layout(rows);
        PopCell* shot = place('1', 0, 0);
        board->matchBubbleToClear(shot);
        board->clearBubbles(shot);
        EXPECT_EQ(board->praiseLevel, praise);
        // Lets the cascade finish before the next layout; a full row 0 needs 11 rings of 5 frames.
        frames(120);
    }
}

TEST_F(MatchTest, ChameleonTakesTheColourAndMatchesAgainAtTheEndOfTheTurn) {
    layout({"11c11"});
    land('1', 1, 0);
    settle();
    EXPECT_EQ(gridText(1), std::vector<std::string>{"000000000000"});
    EXPECT_EQ(board->changedCells, (std::vector<engine::Vec2>{{0, 2}}));
    EXPECT_FALSE(board->colourChangePending);
    // Two bursts of 30: the shot with (0, 0) and (0, 1), then the recoloured (0, 2) with (0, 3)
    // and (0, 4).
    EXPECT_EQ(board->score, 60);
}

// The recoloured cell and (0, 3) make only a pair, so the second search must take its marks off
// again.
TEST_F(MatchTest, ChameleonPairStays) {
    layout({"11c1"});
    land('1', 1, 0);
    settle();
    EXPECT_EQ(gridText(1), std::vector<std::string>{"001100000000"});
    EXPECT_FALSE(at(0, 2)->inMatch);
    EXPECT_FALSE(at(0, 3)->inMatch);
}

}  // namespace
