#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/FallingBody.h"
#include "cells/CellArt.h"
#include "level_ui/WinLayer.h"
#include "rewards/SetLayer.h"
#include "tests/board/ShotFixture.h"

namespace {

class GoalTest : public boardtest::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        frames(120);
        board->inputEnabled = true;
    }
    /// The bonus bubbles flying now: PopCells on the board at z 998 with a body.
    std::vector<PopCell*> bonusBubbles() {
        std::vector<PopCell*> out;
        for (engine::Node* child : board->getChildren())
            if (auto* cell = dynamic_cast<PopCell*>(child); cell && child->getLocalZOrder() == 998 && FallingBody::has(cell))
                out.push_back(cell);
        return out;
    }
    std::vector<std::string> bonusLabels() {
        std::vector<std::string> out;
        for (engine::Node* child : board->getChildren())
            if (child->getLocalZOrder() == 200) out.push_back(CellArt::labelText(child));
        return out;
    }
};

TEST_F(GoalTest, LastBirdWithTheLastStepWins) {
    layout({"A1", "0"});
    board->goalType = 1;
    board->target = 1;
    board->collected = 0;
    board->movesLeft = 0;  // the shot took the last step
    board->starScores = {1000, 2000, 3000};
    land('1', 1, 0);
    settle(3.f);
    EXPECT_TRUE(board->won);
    EXPECT_FALSE(board->inputEnabled);
    EXPECT_EQ(board->collected, 1);
    EXPECT_EQ(board->winDialog->birdsSaved, 1);
    // The goal check comes before the steps check: no out-of-moves dialog.
    EXPECT_EQ(board->dialogParent()->getChildByTag(1), nullptr);
    int score = board->score;
    EXPECT_EQ(score, 30);
    EXPECT_EQ(board->starsEarned, 0);

    // Celebration after 2 s, bonus timer 0.3 s later: no step left, so no
    // bonus bubble, and the finale hands over 2.5 s after the timer stops.
    int bubbles = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        frames(1);
        bubbles += static_cast<int>(bonusBubbles().size());
    }
    EXPECT_EQ(bubbles, 0);
    EXPECT_TRUE(board->winDialog->isVisible());
    EXPECT_EQ(board->winDialog->finalScore, score);
    EXPECT_EQ(board->winDialog->stars, 1);  // a won level earns at least one star
    EXPECT_EQ(board->winDialog->gameType, 1);
    EXPECT_FALSE(board->cellLayer->isVisible());
}

TEST_F(GoalTest, BonusBubblesWithThreeStepsLeft) {
    layout({"0"});
    board->won = true;
    board->movesLeft = 3;
    board->score = 0;
    board->winAction();
    frames(18);  // 0.3 s: the bonus timer starts
    std::vector<double> angles;
    std::vector<int> scores;
    int lastScore = 0;
    for (int i = 0; i < 60 * 2; ++i) {
        frames(1);
        for (PopCell* bubble : bonusBubbles()) {
            if (bubble->getUserData() != nullptr) continue;
            bubble->setUserData(bubble);  // seen
            // Launched at 1500 points a second; gravity changes only y.
            angles.push_back(std::acos(FallingBody::velocity(bubble).x / 1500.0) * 180 / M_PI);
        }
        if (board->score != lastScore) {
            scores.push_back(board->score - lastScore);
            lastScore = board->score;
        }
    }
    ASSERT_EQ(angles.size(), 3u);
    const double expected[] = {85.5, 94.5, 103.5};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(angles[i], expected[i], 1e-3) << i;
    EXPECT_EQ(scores, (std::vector<int>{210, 310, 410}));
    EXPECT_EQ(bonusLabels(), (std::vector<std::string>{"200", "300", "400"}));
    EXPECT_EQ(board->movesLeft, 0);
    EXPECT_NEAR(BubbleClear::bonusAngle(3) * 180 / M_PI, 85.5, 1e-9);
    EXPECT_NEAR(BubbleClear::bonusAngle(10) * 180 / M_PI, 112.5, 1e-9);
    EXPECT_NEAR(BubbleClear::bonusAngle(6) * 180 / M_PI, 76.5, 1e-9);
}

TEST_F(GoalTest, SilentClearingEmptiesTheBoardRowByRow) {
    layout({"12", "3"});
    std::vector<engine::RefPtr<PopCell>> cells = {at(0, 0), at(0, 1), at(1, 0)};
    soundsPlayed();
    board->winByClearing();
    EXPECT_TRUE(board->won);
    EXPECT_FALSE(board->inputEnabled);
    EXPECT_EQ(board->cellLayer->lowestOccupiedRow(), -1);  // every slot empty at once
    auto sounds = soundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sounds/allClear.mp3"), sounds.end());
    frames(1);
    EXPECT_TRUE(cells[0]->isCleared);
    EXPECT_TRUE(cells[1]->isCleared);
    EXPECT_FALSE(cells[2]->isCleared);  // row 1 waits 0.02 s
    frames(1);
    EXPECT_TRUE(cells[2]->isCleared);
    EXPECT_EQ(board->score, 30);
}

TEST_F(GoalTest, TurntableCheckWinsByLettingTheBoardFall) {
    layout({"12"});
    board->goalType = 1;
    board->target = 0;
    engine::RefPtr<PopCell> cell(at(0, 0));
    // The out-of-moves dialog was open; the win removes it.
    board->openOutOfMoves();
    ASSERT_NE(board->dialogParent()->getChildByTag(1), nullptr);
    board->turntableGoalCheck();
    EXPECT_TRUE(board->won);
    EXPECT_TRUE(FallingBody::has(cell.get()));
    EXPECT_EQ(at(0, 0), nullptr);
    frames(61);
    EXPECT_TRUE(cell->isCleared);
    frames(60);
    EXPECT_EQ(board->dialogParent()->getChildByTag(1), nullptr);
    // A second check after the win does nothing more.
    int score = board->score;
    board->turntableGoalCheck();
    EXPECT_EQ(board->score, score);
}

TEST_F(GoalTest, StarsFollowTheScore) {
    board->starScores = {100, 200, 300};
    board->starsEarned = 0;
    board->score = 0;
    board->addScore(90);
    EXPECT_EQ(board->starsEarned, 0);
    board->addScore(10);
    EXPECT_EQ(board->starsEarned, 1);
    board->addScore(250);
    EXPECT_EQ(board->starsEarned, 3);
    // Every burst scores (chainLevel + 1) x 10.
    board->chainLevel = 2;
    EXPECT_EQ(board->burstPoints(), 30);
}

}  // namespace

namespace {

TEST_F(GoalTest, WinClosesAnOpenSettingsDialog) {
    layout({"1"});
    engine::RefPtr<SetLayer> settings(SetLayer::create(0));
    board->dialogParent()->addChild(settings.get(), 40000, 5151);
    board->winByClearing();
    EXPECT_TRUE(settings->isClosing());
    // Nothing starts an aim or a swap any more.
    EXPECT_FALSE(board->inputEnabled);
    board->inputEnabled = true;  // even with input on, a won level swaps nothing
    board->launcherReady = true;
    board->movesLeft = 5;
    EXPECT_FALSE(board->swapBubbles());
}

}  // namespace
