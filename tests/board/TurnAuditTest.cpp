#include <gtest/gtest.h>

#include "level_ui/StepLayer.h"
#include "tests/board/ShotFixture.h"

namespace {

class TurnAuditTest : public boardtest::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        frames(120);  // past the start scroll
        board->inputEnabled = true;
        board->launcherReady = true;
    }
    bool outOfMovesOpen() { return dynamic_cast<StepLayer*>(board->dialogParent()->getChildByTag(1)) != nullptr; }
    /// Waits for the free bomb, which comes at the reward animation's frame
    /// event (or on the next frame when that animation is not there).
    bool waitForBomb() {
        for (int i = 0; i < 180; ++i) {
            if (board->currentBubble && board->currentBubble->kind == '!') return true;
            frames(1);
        }
        return false;
    }
};

// The fifth bursting turn in a row brings the free bomb and its step: the
// steps check must count that step, even when the turn used the last one,
// and the box shows the next bubble by the steps the bomb leaves.
TEST_F(TurnAuditTest, FreeBombOnTheLastStepKeepsTheOutOfMovesDialogShut) {
    struct Case {
        int stepsAfterShot;
        bool nextVisibleAfterBomb;
    };
    for (Case tc : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(tc.stepsAfterShot);
        layout({"1"});
        board->dialogParent()->removeChildByTag(1);
        board->movesLeft = tc.stepsAfterShot;
        board->comboCount = 4;
        board->clearedThisTurn = true;
        board->nextBubble->setVisible(true);
        board->currentBubble->kind = '1';  // the bomb of the case before is gone
        board->overAction();
        EXPECT_FALSE(outOfMovesOpen());
        ASSERT_TRUE(waitForBomb());
        EXPECT_EQ(board->movesLeft, tc.stepsAfterShot + 1);
        EXPECT_TRUE(board->inputEnabled);
        EXPECT_FALSE(outOfMovesOpen());
        // The box shows the next bubble only while a step is left for it: a
        // swap must never bring up a hidden bubble.
        EXPECT_EQ(board->nextBubble->isVisible(), tc.nextVisibleAfterBomb);
    }
}

}  // namespace

namespace {

// The late re-match starts from every slot a chameleon ever changed on. On a
// slot recorded in an earlier turn the search does not mark its start: there
// a group of three that was on the board already stays, while a fresh
// chameleon (marked by its change) bursts with the two it now matches.
TEST_F(TurnAuditTest, ReMatchMarksOnlyWhatItsSearchReaches) {
    struct Case {
        const char* row;
        bool startMarked;  // as a chameleon's change leaves it
        const char* after;
        int score;
    };
    for (Case tc : {Case{"222", false, "222000000000", 0}, Case{"222", true, "000000000000", 30}}) {
        SCOPED_TRACE(tc.startMarked);
        layout({tc.row});
        board->score = 0;
        board->chainLevel = 0;
        board->changedCells = {{0, 0}};
        board->colourChangePending = true;
        at(0, 0)->inMatch = tc.startMarked;
        board->changeColorMatch();
        frames(2);
        EXPECT_EQ(gridText(1), std::vector<std::string>{tc.after});
        EXPECT_EQ(board->score, tc.score);
        for (int c = 0; c < 3; ++c) {
            if (at(0, c)) {
                EXPECT_FALSE(at(0, c)->inMatch);
            }
        }
    }
}

}  // namespace
