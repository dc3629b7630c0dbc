#include <gtest/gtest.h>

#include "board/LineBall.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "level_ui/StepLayer.h"
#include "tests/board/ShotFixture.h"

namespace {

class TurnTest : public boardtest::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        frames(120);  // past the start scroll
        board->inputEnabled = true;
        board->launcherReady = true;
    }
};

TEST_F(TurnTest, BurstingTurnRefillsTheLauncher) {
    layout({"110002", "2"});
    board->movesLeft = 10;
    board->nextBubble->kind = '2';  // a colour that stays on the board
    engine::RefPtr<PopCell> next(board->nextBubble);
    land('1', 1, 1);
    EXPECT_TRUE(board->turnRunning);
    settle();
    EXPECT_FALSE(board->turnRunning);
    EXPECT_EQ(board->comboCount, 1);
    EXPECT_EQ(board->chainLevel, 1);
    // The old next bubble jumped up and is the current one now.
    EXPECT_EQ(board->currentBubble, next);
    EXPECT_EQ(next->getTag(), 200000);
    EXPECT_EQ(next->getPosition(), engine::Vec2(400, 250));
    EXPECT_NE(board->nextBubble, next);
    EXPECT_EQ(board->nextBubble->getPosition(), engine::Vec2(600, 220));
    EXPECT_TRUE(board->inputEnabled);
    EXPECT_TRUE(board->launcherReady);
    EXPECT_EQ(board->lineBall->kind, next->kind);
    // The cell under the group lost its hold and fell.
    EXPECT_EQ(gridText(2), (std::vector<std::string>{"000002000000", "000000000000"}));
}

TEST_F(TurnTest, QuietTurnResetsTheCombo) {
    layout({"2"});
    board->movesLeft = 10;
    board->comboCount = 3;
    board->chainLevel = 3;
    land('1', 1, 0);
    settle();
    EXPECT_EQ(board->comboCount, 0);
    EXPECT_EQ(board->chainLevel, 0);
}

TEST_F(TurnTest, JudgementWaitsForTheEffectsAndTheEndOfTurnSpecials) {
    layout({"17"});
    board->movesLeft = 10;
    engine::RefPtr<PopCell> current(board->currentBubble);
    board->turnRunning = true;
    board->overTime = 0.5f;
    int judgedAt = -1;
    for (int frame = 1; frame <= 120 && judgedAt < 0; ++frame) {
        frames(1);
        if (board->currentBubble != current.get()) judgedAt = frame;
    }
    // 0.5 s of settling (0.02 s ticks), then 0.6 s because the radial rocket
    // on screen turned.
    EXPECT_EQ(at(0, 1)->kind, 'a');
    EXPECT_GE(judgedAt, 66);
    EXPECT_LE(judgedAt, 68);
}

TEST_F(TurnTest, NextBubbleOfAColourGoneIsDrawnAgain) {
    layout({"2"});
    board->movesLeft = 10;
    board->nextBubble->kind = '5';  // no '5' left on the board
    engine::RefPtr<PopCell> stale(board->nextBubble);
    board->overAction();
    EXPECT_NE(board->currentBubble, stale);
    EXPECT_EQ(stale->getParent(), nullptr);
    EXPECT_EQ(board->currentBubble->kind, '2');  // the only colour left
}

TEST_F(TurnTest, SwapNeedsTwoStepsLeft) {
    layout({"1"});
    engine::RefPtr<PopCell> current(board->currentBubble);
    engine::RefPtr<PopCell> next(board->nextBubble);
    board->movesLeft = 2;
    ASSERT_TRUE(board->swapBubbles());
    EXPECT_EQ(board->currentBubble, next);
    EXPECT_EQ(board->nextBubble, current);
    EXPECT_EQ(next->getTag(), 200000);
    EXPECT_FALSE(board->inputEnabled);
    EXPECT_FALSE(board->swapBubbles());  // not while the bubbles jump
    frames(13);
    EXPECT_TRUE(board->inputEnabled);
    EXPECT_TRUE(board->launcherReady);
    EXPECT_EQ(next->getPosition(), engine::Vec2(400, 270));
    EXPECT_EQ(current->getPosition(), engine::Vec2(600, 220));
    EXPECT_EQ(board->lineBall->kind, next->kind);

    board->movesLeft = 1;
    EXPECT_FALSE(board->swapBubbles());
    EXPECT_EQ(board->currentBubble, next);
    // The judgement of a turn that leaves one step hides the next bubble.
    board->overAction();
    EXPECT_FALSE(board->nextBubble->isVisible());
    EXPECT_TRUE(board->currentBubble->isVisible());
}

TEST_F(TurnTest, FiveBurstingTurnsGiveAFreeBomb) {
    layout({"1"});
    board->movesLeft = 7;
    board->comboCount = 4;
    board->clearedThisTurn = true;
    engine::RefPtr<PopCell> next(board->nextBubble);
    board->inputEnabled = false;
    board->overAction();
    EXPECT_EQ(board->comboCount, 5);
    // The bomb arrives at the reward armature's frame event, or on the next
    // frame when the armature was never registered (earlier tests may have).
    for (int i = 0; i < 180 && !(board->currentBubble && board->currentBubble->kind == '!'); ++i) frames(1);
    ASSERT_NE(board->currentBubble, nullptr);
    EXPECT_EQ(board->currentBubble->kind, '!');
    EXPECT_EQ(board->currentBubble->getTag(), 200000);
    EXPECT_EQ(board->currentBubble->getPosition(), engine::Vec2(400, 270));
    EXPECT_EQ(board->movesLeft, 8);
    EXPECT_EQ(board->nextBubble, next);  // stays in the box
    EXPECT_TRUE(board->inputEnabled);
    EXPECT_EQ(board->lineBall->kind, '!');
}

TEST_F(TurnTest, OutOfStepsHandsOverToTheDialog) {
    // A water level whose full top row lets no drop fly.
    board->goalType = 2;
    layout({"222222222222"});
    board->movesLeft = 0;
    land('1', 1, 0);
    settle();
    auto* dialog = dynamic_cast<StepLayer*>(board->dialogParent()->getChildByTag(1));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 40000);
    EXPECT_EQ(dialog->gameType, 2);
    EXPECT_EQ(dialog->goalText, "0/6");
    EXPECT_FALSE(board->won);
}

}  // namespace

namespace {

TEST_F(TurnTest, ReleasingTheNextBoxSwaps) {
    layout({"1"});
    board->movesLeft = 5;
    engine::RefPtr<PopCell> next(board->nextBubble);
    auto& events = engine::Director::getInstance().getEventDispatcher();
    EXPECT_TRUE(events.dispatchTouch(engine::TouchPhase::Began, 1, {600, 170}));
    EXPECT_NE(board->currentBubble, next.get());  // the swap waits for the release
    frames(1);
    events.dispatchTouch(engine::TouchPhase::Ended, 1, {600, 170});
    EXPECT_EQ(board->currentBubble, next.get());
    EXPECT_FALSE(board->touchDown);  // the aim never saw the touch
}

}  // namespace
