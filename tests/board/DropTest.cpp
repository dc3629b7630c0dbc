/*
 * Builds small boards from text rows, runs findBubbleToDrop on them and compares the grid,
 * counters and sounds with what should follow. The search empties the slots of loose cells at
 * once, but ordinary cells live on with a falling body and clear about a second later, so frames
 * must run before their end can be checked. Birds, stones and bat cells take other routes and stay
 * out of droppedCount.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/FallingBody.h"
#include "level_ui/WinLayer.h"
#include "tests/board/ShotFixture.h"

namespace {

class DropTest : public boardtest::ShotFixture {
protected:
    int countSound(const std::vector<std::string>& sounds, const char* path) {
        // Each std::string is compared with path by its text, not by its address.
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), path));
    }
};

TEST_F(DropTest, ClusterHeldByOneCellFallsInReadingOrder) {
    layout({"1", "2", "333"});
    std::vector<PopCell*> cluster = {at(2, 0), at(2, 1), at(2, 2)};
    // The one cell that holds the cluster bursts.
    PopCell* holder = at(1, 0);
    // The burst is done by hand: once emptySlot has run, nothing links the 3s in row 2 to the '1'
    // in row 0.
    holder->clearBubble();
    board->emptySlot(holder);
    // Reset after the burst, so the 30 points checked at the end come from the drop alone; the
    // call below likewise discards the sounds heard so far.
    board->score = 0;
    soundsPlayed();

    board->findBubbleToDrop();
    EXPECT_EQ(gridText(3), (std::vector<std::string>{"100000000000", "000000000000", "000000000000"}));
    EXPECT_EQ(board->winDialog->droppedCount, 3);
    EXPECT_EQ(countSound(soundsPlayed(), "Sounds/jichuxiao.mp3"), 1);
    for (PopCell* cell : cluster) {
        EXPECT_TRUE(FallingBody::has(cell));
        EXPECT_FALSE(cell->isCleared);
    }

    // The k-th cell clears after 1.0 + 0.01 k seconds.
    std::vector<int> clearedAt(3, -1);
    float y0 = cluster[0]->getPositionY();
    for (int frame = 1; frame <= 90; ++frame) {
        frames(1);
        for (int k = 0; k < 3; ++k)
            if (clearedAt[k] < 0 && cluster[k]->isCleared) clearedAt[k] = frame;
        if (frame == 30) {
            EXPECT_LT(cluster[0]->getPositionY(), y0);  // falling under gravity
        }
    }
    // At 60 frames a second, delays of 1.00, 1.01 and 1.02 s take 60, 60.6 and 61.2 frames, so the
    // cells clear in frames 60, 61 and 62.
    EXPECT_EQ(clearedAt, (std::vector<int>{60, 61, 62}));
    EXPECT_EQ(board->score, 30);  // each scores once, like a burst
}

TEST_F(DropTest, AnchorsAreTheTopRowAndNails) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<boardtest::Special> specials;
        bool levelHasNails;
        std::vector<std::string> after;
        int dropped;
    };
    const std::string empty(12, '0');
    const std::vector<Case> cases = {
        {"a nail holds its neighbours", {"0", "0", "12", "3"}, {{2, 0, "nail"}}, true,
         {empty, empty, "120000000000", "300000000000"}, 0},
        {"nails anchor nothing in a level without nails", {"0", "0", "12", "3"}, {{2, 0, "nail"}}, false,
         {empty, empty, empty, empty}, 3},
        {"a nailed cell without neighbours falls", {"0", "0", "1"}, {{2, 0, "nail"}}, true, {empty, empty, empty, empty}, 1},
        {"no top row drops everything", {"0", "12", "34"}, {}, false, {empty, empty, empty, empty}, 4},
        {"the top row holds what touches it", {"1", "2", "0", "3"}, {}, false, {"100000000000", "200000000000", empty, empty}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout(c.rows, c.specials);
        // Set after layout, so the search sees this case's value whether or not a cell carries a
        // nail.
        board->cellLayer->presenceFlags[PRESENT_NAIL] = c.levelHasNails;
        int before = board->winDialog->droppedCount;
        // Fetched before the search, which may empty the slot; null in the last case, where row 2
        // is blank.
        PopCell* nailed = at(2, 0);
        board->findBubbleToDrop();
        EXPECT_EQ(gridText(4), c.after);
        EXPECT_EQ(board->winDialog->droppedCount - before, c.dropped);
        if (nailed && nailed->hasNail && !nailed->hanging) {
            EXPECT_FALSE(nailed->nailSprite->isVisible());
        }
    }
}

TEST_F(DropTest, BirdsAreFreedStonesShatterBatsAreCarried) {
    layout({"0", "Bs"});
    PopCell* bird = at(1, 0);
    PopCell* stone = at(1, 1);
    board->findBubbleToDrop();
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_EQ(at(1, 1), nullptr);
    EXPECT_EQ(board->winDialog->birdsSaved, 1);
    EXPECT_TRUE(bird->isCleared);
    EXPECT_TRUE(stone->isCleared);
    EXPECT_FALSE(FallingBody::has(bird));
    EXPECT_FALSE(FallingBody::has(stone));
    EXPECT_EQ(board->winDialog->droppedCount, 0);

    // A bat's cell goes to the bat's routine, which keeps the turn waiting.
    layout({"0", "1"}, {{1, 0, "bat"}});
    // Both start at values the bat's routine must change, so the checks below cannot pass on
    // leftovers.
    board->turnRunning = false;
    board->overTime = 0;
    board->findBubbleToDrop();
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_TRUE(board->turnRunning);
    EXPECT_FLOAT_EQ(board->overTime, 1.0f);
    EXPECT_EQ(board->winDialog->droppedCount, 0);
}

TEST_F(DropTest, SecondRunChangesNothing) {
    layout({"11", "2", "0", "33"});
    board->findBubbleToDrop();
    std::vector<std::string> once = gridText(4);
    int dropped = board->winDialog->droppedCount;
    soundsPlayed();
    // The 3s left the grid in the first run, so there is nothing loose to count or sound again.
    board->findBubbleToDrop();
    EXPECT_EQ(gridText(4), once);
    EXPECT_EQ(board->winDialog->droppedCount, dropped);
    EXPECT_EQ(countSound(soundsPlayed(), "Sounds/jichuxiao.mp3"), 0);
}

}  // namespace
