// The out-of-moves and level lost dialogs on a running fixture level.
#include <string>
#include <vector>

#include "app/GameLoadingScene.h"
#include "board/BubbleClear.h"
#include "board/GridGeometry.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "level_ui/DefeltLayer.h"
#include "level_ui/DialogParts.h"
#include "level_ui/StepLayer.h"
#include "progress/LevelScene.h"
#include "progress/LifeLayer.h"
#include "progress/LifeSystem.h"
#include "rewards/ShopLayer.h"
#include "tests/level_ui/GuideFlags.h"
#include "tests/level_ui/LevelDialogFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Brings a level to its end by hand, then drives the dialogs with taps, simulated time and
// hand-given advert answers. The advert side is silent, so nothing about videos happens until a
// test answers.
class OutOfMovesTest : public leveltest::LevelDialogFixture {
protected:
    void SetUp() override {
        LevelDialogFixture::SetUp();
        store().setIntegerForKey("CURR_LEVEL", 8);  // adverts show
        guidetest::markGuidesShown();  // the fixture levels' pages would take the touches
    }
    /// Fixture level 2 (one move, a bird that cannot be reached), started
    /// and played until its moves ran out.
    BubbleClear* outOfMoves() {
        // Entering the level replaces the running scene, so a second call in one test starts with
        // a new board and host layer.
        BubbleClear* board = enterLevel(2)->board;
        seconds(GridGeometry::startScrollDuration(board->rowCount) + 3.5f);  // past the banner
        runOut(board);
        return board;
    }
    // Sets the moves to zero without a shot and corrects the label to match, then opens the
    // dialog. Advert and report calls made up to then are dropped, so tests see only what follows.
    // It can be used again on the same board.
    StepLayer* runOut(BubbleClear* board) {
        board->movesLeft = 0;
        if (board->movesLabel) CellArt::setLabelText(board->movesLabel, "0");
        board->openOutOfMoves();
        takeSdkCalls();
        return stepDialog();
    }
    // Dialogs are found by their tag on the host layer: 1 for out of moves, 0 for level lost and 2
    // for the shop. The result is null once a dialog has closed, which the tests use as proof of
    // closing.
    StepLayer* stepDialog() const { return dynamic_cast<StepLayer*>(host_->getChildByTag(1)); }
    DefeltLayer* lostDialog() const { return dynamic_cast<DefeltLayer*>(host_->getChildByTag(0)); }
    /// Gives up on the out-of-moves dialog: the level lost dialog opens.
    DefeltLayer* giveUp() {
        // A fatal assertion cannot be used in a function that returns a value, so a missed tap is
        // only recorded here and the caller checks the returned dialog.
        EXPECT_TRUE(tap(stepDialog()->giveUpButton));
        seconds(0.55f);
        return lostDialog();
    }
};

TEST_F(OutOfMovesTest, TheDialogOpensOverTheBoardWithTheGoal) {
    outOfMoves();
    StepLayer* dialog = stepDialog();
    ASSERT_NE(dialog, nullptr);
    // Dialogs stack by z-order: 40000 here, 90000 for level lost, 100000 for lives and 999999 for
    // the shop, so one opened from another covers it.
    EXPECT_EQ(dialog->getLocalZOrder(), 40000);
    EXPECT_EQ(dialog->gameType, 1);
    // The goal counter is a sibling of the buy button, so it is looked up through the button's
    // parent.
    engine::Node* offers = dialog->buyButton->getParent();
    EXPECT_EQ(DialogParts::text(offers->getChildByName("BitmapFontLabel_3")), "0/1");
}

TEST_F(OutOfMovesTest, FiveMovesForTwoHundredFiftyCoinsOrTheShop) {
    // The price is 250: exactly that much is enough, 249 is one short and opens the shop, and 1000
    // leaves 750.
    for (auto [coins, buys] : {std::pair{250, true}, std::pair{249, false}, std::pair{1000, true}}) {
        SCOPED_TRACE(coins);
        store().setIntegerForKey("Coin", coins);
        BubbleClear* board = outOfMoves();
        StepLayer* dialog = stepDialog();
        ASSERT_TRUE(tap(dialog->buyButton));
        seconds(0.55f);
        if (buys) {
            EXPECT_EQ(stepDialog(), nullptr);
            EXPECT_EQ(store().getIntegerForKey("Coin", -1), coins - 250);
            EXPECT_EQ(board->movesLeft, 5);
            EXPECT_EQ(CellArt::labelText(board->movesLabel), "5");
            // Both bubbles must be showing again, or the five moves could not be seen to have
            // something to shoot.
            EXPECT_TRUE(board->currentBubble->isVisible());
            EXPECT_TRUE(board->nextBubble->isVisible());
        } else {
            EXPECT_EQ(stepDialog(), dialog) << "the dialog stays";
            auto* shop = dynamic_cast<ShopLayer*>(host_->getChildByTag(2));
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(shop->getType(), 1);
            EXPECT_EQ(shop->getLocalZOrder(), 999999);
            EXPECT_EQ(store().getIntegerForKey("Coin", -1), coins);
            EXPECT_EQ(board->movesLeft, 0);
        }
    }
}

TEST_F(OutOfMovesTest, TheVideoContinueIsOfferedOncePerLevel) {
    BubbleClear* board = outOfMoves();
    StepLayer* dialog = stepDialog();
    // Kept to show later that the button moves when it becomes the only offer.
    const float buyX = dialog->buyButton->getPositionX();
    answerAvailability(1);
    EXPECT_TRUE(dialog->videoButton->isVisible());
    ASSERT_TRUE(tap(dialog->videoButton));
    // The tap only asks for the video; the moves come after the answer that it was watched.
    EXPECT_EQ(takeSdkCalls(), Calls{"showVideo(2)"});
    answerVideo(1);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(video,step)"});
    seconds(0.55f);
    EXPECT_EQ(stepDialog(), nullptr);
    EXPECT_EQ(board->movesLeft, 5);
    EXPECT_TRUE(board->videoContinueUsed);

    // Out of moves again in the same level: only the coins are offered.
    dialog = runOut(board);
    ASSERT_NE(dialog, nullptr);
    // A video is available again, yet the button stays hidden because the board remembers that its
    // one video continue was used.
    answerAvailability(1);
    EXPECT_FALSE(dialog->videoButton->isVisible());
    EXPECT_NE(dialog->buyButton->getPositionX(), buyX);
    EXPECT_FLOAT_EQ(dialog->buyButton->getPositionX(), dialog->buyButton->getParent()->getContentSize().width / 2.f);
}

TEST_F(OutOfMovesTest, NoVideoAvailableLeavesOnlyTheCoinOffer) {
    outOfMoves();
    StepLayer* dialog = stepDialog();
    answerAvailability(0);
    EXPECT_FALSE(dialog->videoButton->isVisible());
    // Positions are relative to the parent, so half the parent's width is its centre.
    EXPECT_FLOAT_EQ(dialog->buyButton->getPositionX(), dialog->buyButton->getParent()->getContentSize().width / 2.f);
}

TEST_F(OutOfMovesTest, GivingUpOpensTheLostDialogAndReportsTheLevel) {
    outOfMoves();
    DefeltLayer* lost = giveUp();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(stepDialog(), nullptr);
    EXPECT_EQ(lost->getLocalZOrder(), 90000);
    EXPECT_EQ(lost->level, 2);
    // The earlier calls were dropped when the first dialog opened, so these two come from giving
    // up.
    EXPECT_EQ(takeSdkCalls(), (Calls{"UMFailLevel(2)", "hasVideo(2)"}));
    // A second to see the result before the way out opens.
    EXPECT_FALSE(lost->mapButton->isTouchEnabled());
    EXPECT_FALSE(lost->retryButton->isTouchEnabled());
    seconds(1.05f);
    EXPECT_TRUE(lost->mapButton->isTouchEnabled());
    EXPECT_TRUE(lost->retryButton->isTouchEnabled());
    // The advert is asked for during this wait, not when the dialog opens.
    EXPECT_EQ(takeSdkCalls(), Calls{"showNative(4)"});
}

TEST_F(OutOfMovesTest, WithoutAVideoTheLostDialogCentresRetry) {
    outOfMoves();
    DefeltLayer* lost = giveUp();
    answerAvailability(0);
    EXPECT_FALSE(lost->videoRetryButton->isVisible());
    EXPECT_TRUE(lost->mapButton->isVisible());
    EXPECT_FLOAT_EQ(lost->retryButton->getPositionX(), lost->panel->getContentSize().width / 2.f);
}

TEST_F(OutOfMovesTest, BackToTheMapFromTheLostDialog) {
    outOfMoves();
    DefeltLayer* lost = giveUp();
    // The buttons take no touches during the first second, so an earlier tap would fail.
    seconds(1.05f);
    // Drops the call that showed the advert, so the list below begins with the tap.
    takeSdkCalls();
    ASSERT_TRUE(tap(lost->mapButton));
    seconds(1.05f);
    auto* map = runningLayer<LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->type, LEVEL_TYPE_BACK);
    EXPECT_EQ(map->value, 0);
    // The interstitial and the hidden advert come first; the map then asks
    // about its own video button.
    Calls calls = takeSdkCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 2), (Calls{"showInters(3)", "hideNative(4)"}));
}

TEST_F(OutOfMovesTest, RetryWithoutLivesOpensTheLivesDialogAndSpendsNothing) {
    outOfMoves();
    DefeltLayer* lost = giveUp();
    seconds(1.05f);
    store().setIntegerForKey("life", 0);
    // Both ways to retry must check the lives first; the video one may not play a video that leads
    // nowhere.
    for (engine::Button* pressed : {lost->retryButton, lost->videoRetryButton}) {
        ASSERT_TRUE(tap(pressed));
        seconds(0.45f);
        auto* lives = childOf<LifeLayer>(host_);
        ASSERT_NE(lives, nullptr);
        EXPECT_EQ(lives->getLocalZOrder(), 100000);
        EXPECT_TRUE(lives->fromLevel);
        EXPECT_TRUE(lives->fromDefeat);
        EXPECT_EQ(lostDialog(), lost) << "it stays beneath";
        EXPECT_TRUE(lost->mapButton->isTouchEnabled());
        EXPECT_TRUE(pressed->isTouchEnabled()) << "usable again once a life is bought";
        // Removed so that the next pass finds a newly opened lives dialog and not this one.
        lives->removeFromParent();
    }
    // Longer than a successful retry needs to change scene, so a delayed restart would show up
    // here.
    seconds(1.5f);
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 0);
    EXPECT_EQ(runningLayer<GameScene>(), host_);
}

TEST_F(OutOfMovesTest, RetryTakesALifeAndStartsTheLevelAgain) {
    store().setIntegerForKey("life", 3);
    outOfMoves();
    DefeltLayer* lost = giveUp();
    seconds(1.05f);
    ASSERT_TRUE(tap(lost->retryButton));
    // Calling the handler directly goes past the button's touch state, so the handler itself has
    // to refuse the repeat.
    lost->onRetry();  // a second tap spends nothing more
    seconds(1.05f);
    // Either the loading scene or the level itself may be running by now, and both count.
    EXPECT_EQ(levelStarted(), 2);
    // Three lives become two: losing the level costs nothing by itself, and the two presses cost
    // one together.
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 2);
    EXPECT_FALSE(AnimationPool::getInstance()->extraSteps);
}

TEST_F(OutOfMovesTest, TheVideoRetryWithTheLastLifeGivesThreeExtraMoves) {
    store().setIntegerForKey("life", 1);
    outOfMoves();
    DefeltLayer* lost = giveUp();
    seconds(1.05f);
    answerAvailability(1);
    takeSdkCalls();
    ASSERT_TRUE(tap(lost->videoRetryButton));
    EXPECT_EQ(takeSdkCalls(), (Calls{"hideNative(4)", "showVideo(2)"}));
    answerVideo(1);
    // The life is spent and the extra moves are noted only after this answer, and the note has to
    // outlive the change of scene.
    EXPECT_EQ(takeSdkCalls(), (Calls{"hideNative(4)", "UMUserAgent(video,replay)"}));
    seconds(1.05f);
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 0);
    EXPECT_TRUE(AnimationPool::getInstance()->extraSteps);

    // The level loading scene loads the level's pictures, then hands over.
    for (int frame = 0; frame < 60 * 10 && !runningLayer<GameScene>(); ++frame) runFrames(1);
    auto* again = runningLayer<GameScene>();
    ASSERT_NE(again, nullptr);
    // The old host pointer is only compared, to show that a new level layer is running.
    ASSERT_NE(again, host_);
    BubbleClear* board = again->board;
    // The level starts with its own single move; the three extra ones arrive later.
    EXPECT_EQ(board->movesLeft, 1);
    // After the start scroll, the banner and the bird that brings the moves.
    seconds(GridGeometry::startScrollDuration(board->rowCount) + 2.5f + 3.f);
    // The flag is cleared once used, so a later level does not get the moves too. One move and
    // three extra make four.
    EXPECT_FALSE(AnimationPool::getInstance()->extraSteps);
    EXPECT_EQ(board->movesLeft, 4);
}

}  // namespace
