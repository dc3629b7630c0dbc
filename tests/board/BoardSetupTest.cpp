/*
 * Runs whole game scenes through the director and checks the board from entering a level to
 * leaving for the level map. A test that plays first calls enter, which makes the scene current,
 * then waitForStart, which lets the start scroll and the goal banner run out; touches and back
 * keys then travel through the event dispatcher. Tests that skip waitForStart look at the board
 * during its start or call its methods directly. Time advances by calls to seconds, which runs
 * whole frames at 60 a second. The expected rows, columns and kinds come from the layouts in the
 * fixture folder, so changing a layout changes the results here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/GameScene.h"
#include "board/JumpToLevelScene.h"
#include "board/LineBall.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/base/KeyValueStore.h"
#include "level_ui/DefeltLayer.h"
#include "level_ui/StepLayer.h"
#include "level_ui/TargetLayer.h"
#include "progress/LevelScene.h"
#include "rewards/SetLayer.h"
#include "level_ui/WinLayer.h"
#include "tests/board/BoardFixture.h"
#include "tests/level_ui/GuideFlags.h"

namespace {

class BoardTest : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        guidetest::markGuidesShown();  // the levels' pages would take the touches
    }
    // replaceScene only puts the scene in line; applyPendingScene makes it current at once, so a
    // test can look at the board before a frame has run. host is null until this has been called.
    BubbleClear* enter(int level) {
        engine::Scene* scene = GameScene::createScene(level);
        engine::Director::getInstance().replaceScene(scene);
        engine::Director::getInstance().applyPendingScene();
        host = dynamic_cast<GameScene*>(scene->getChildren().at(0));
        return host->board;
    }
    // The waits follow the order of the start: the scroll first, then the banner, which goes up
    // when the scroll is over. Each has 0.1 s, or 6 frames, to spare, so that rounding to whole
    // frames cannot end a wait too early.
    void waitForStart(BubbleClear* board) {
        seconds(GridGeometry::startScrollDuration(board->rowCount) + 0.1f);
        // The goal banner takes every touch while it is up.
        seconds(TargetLayer::kShown + TargetLayer::kFadeOut + 0.1f);
    }
    // The result tells that some listener took the touch, not that the board did: the blocker of
    // the start scroll gives true as well. Tests therefore check touchDown too where the
    // difference matters.
    bool touch(engine::TouchPhase phase, float x, float y) {
        return engine::Director::getInstance().getEventDispatcher().dispatchTouch(phase, 1, {x, y});
    }
    GameScene* host = nullptr;
};

}  // namespace

TEST_F(BoardTest, SetUpBuildsTheTreeAndReadsTheLevel) {
    BubbleClear* board = enter(4);
    AnimationPool* pool = AnimationPool::getInstance();
    // The pool is a singleton shared by all levels, so entering a level has to point it at the new
    // host, board and content layer.
    EXPECT_EQ(pool->host, host);
    EXPECT_EQ(pool->board, board);
    EXPECT_EQ(pool->content, host->contentLayer);
    EXPECT_EQ(board->getParent(), host->contentLayer);
    EXPECT_EQ(board->getLocalZOrder(), 100);
    // The cells hang from the host and not from the content layer, so the slide of the content
    // layer does not carry them; they have a scroll of their own.
    EXPECT_EQ(board->cellLayer->getParent(), host);
    EXPECT_EQ(board->cellLayer->getLocalZOrder(), 9999);
    EXPECT_EQ(board->levelNumber, 4);
    EXPECT_EQ(board->goalType, 1);
    EXPECT_EQ(board->movesLeft, 30);
    EXPECT_EQ(board->target, 1);  // one bird on the board
    EXPECT_EQ(board->starScores, (std::array<int32_t, 3>{500, 900, 1500}));
    EXPECT_EQ(board->rowCount, 3);
    // The preset sequence: '3' then '1' in the launcher, 'Z' still to come.
    EXPECT_TRUE(board->presetMode);
    EXPECT_EQ(board->currentBubble->kind, '3');
    EXPECT_EQ(board->nextBubble->kind, '1');
    EXPECT_EQ(board->presetSequence, std::vector<char>{'Z'});
    EXPECT_EQ(board->currentBubble->getTag(), 200000);
    EXPECT_EQ(board->currentBubble->getPosition(), engine::Vec2(400, 270));
    EXPECT_EQ(board->nextBubble->getPosition(), engine::Vec2(600, 220));
    EXPECT_EQ(board->lineBall->kind, '3');
    EXPECT_FALSE(board->lineBall->isVisible());
    EXPECT_FALSE(board->aimMarker->isVisible());
    // As a child of the cell layer the marker shares the cells' coordinates and moves with them
    // when the board scrolls.
    EXPECT_EQ(board->aimMarker->getParent(), board->cellLayer);
    ASSERT_NE(board->winDialog, nullptr);
    EXPECT_FALSE(board->winDialog->isVisible());
    EXPECT_EQ(board->winDialog->getPosition(), engine::Vec2(0, 1280 + 100));
    EXPECT_EQ(board->winDialog->getParent(), host->contentLayer);
    // launcherReady and inputEnabled are separate: the launcher is loaded at once, while input
    // stays shut until the start scroll is over.
    EXPECT_TRUE(board->launcherReady);
    EXPECT_FALSE(board->inputEnabled);
    EXPECT_NE(host->getChildByTag(999), nullptr);  // touches are held during the start scroll
}

TEST_F(BoardTest, StartSequenceScrollsThenOpensInput) {
    BubbleClear* board = enter(3);  // 200 rows kept: a long scroll
    float duration = GridGeometry::startScrollDuration(board->rowCount);
    // rowCount is 201, one more than the 200 rows kept, so the scroll lasts 201 * 4 / 150 + 1 =
    // 6.36 s. The two checks below fall 0.2 s before and 0.2 s after that end.
    EXPECT_NEAR(duration, 201 * 4 / 150.0 + 1, 1e-5);
    // The content layer starts one screen height down and slides up to 0, while the cell layer
    // goes to its own target. Both must be in place by the time input opens.
    EXPECT_FLOAT_EQ(host->contentLayer->getPositionY(), -1280.f);
    seconds(duration - 0.2f);
    EXPECT_FALSE(board->inputEnabled);
    seconds(0.4f);
    EXPECT_TRUE(board->inputEnabled);
    EXPECT_FLOAT_EQ(host->contentLayer->getPositionY(), 0.f);
    EXPECT_NEAR(board->cellLayer->getPositionY(), GridGeometry(800, 1280).startScrollTarget(201), 1e-2);
    EXPECT_EQ(host->getChildByTag(999), nullptr);
    bool banner = false;
    // The banner is found by its type together with its z-order, since the test holds no pointer
    // to it.
    for (engine::Node* child : host->getChildren())
        banner |= dynamic_cast<TargetLayer*>(child) != nullptr && child->getLocalZOrder() == 99999;
    EXPECT_TRUE(banner);
}

TEST_F(BoardTest, TouchAimsPreviewsAndFires) {
    BubbleClear* board = enter(1);
    // The start scroll's blocker takes the touch; the board never sees it.
    EXPECT_TRUE(touch(engine::TouchPhase::Began, 400, 900));
    EXPECT_FALSE(board->touchDown);
    touch(engine::TouchPhase::Ended, 400, 900);
    waitForStart(board);
    ASSERT_TRUE(board->inputEnabled);

    // Straight up: row 3 holds only column 0, so x = 400 meets row 1.
    ASSERT_TRUE(touch(engine::TouchPhase::Began, 400, 900));
    EXPECT_TRUE(board->touchDown);
    EXPECT_TRUE(board->aimMarker->isVisible());
    EXPECT_EQ(board->aimMarker->row, 2);
    EXPECT_EQ(board->landingMarker->row, 2);
    EXPECT_EQ(board->landingMarker->col, board->aimMarker->col);
    EXPECT_EQ(board->lineBall->pathPoints.size(), 1u);
    // The aiming line is cut at the height of the cell it hits. That is (1, 5): odd rows sit half
    // a cell to the right, so its centre is at 366.7 + 33.3 = 400.
    EXPECT_FLOAT_EQ(board->getAimStencilTop(), board->getPositionWithCoordinate(1, 5).y);

    // Moving to the rejected band hides the marker; back in the cone shows it.
    touch(engine::TouchPhase::Moved, 800, 280);
    // Seen from the ball at (400, 270), this point is 400 across and 10 up, about 89 degrees from
    // vertical and past the limit of 67.5. The finger is still down, so a later move can bring the
    // aim back.
    EXPECT_FALSE(board->aimMarker->isVisible());
    EXPECT_FALSE(board->aimClip->isVisible());
    touch(engine::TouchPhase::Moved, 600, 700);
    EXPECT_TRUE(board->aimMarker->isVisible());
    // 200 across and 430 up is about 25 degrees. Such a path meets the right wall at about y =
    // 1058, below the top, so it has at least the launcher and one bounce as points.
    ASSERT_GE(board->lineBall->pathPoints.size(), 2u);
    EXPECT_TRUE(board->lineBall->getLegNode(0)->isVisible());

    int moves = board->movesLeft;
    touch(engine::TouchPhase::Ended, 600, 700);
    // The step is paid and input is shut by the release itself, with no frame run in between, so
    // there is no gap in which a second shot could start.
    EXPECT_EQ(board->movesLeft, moves - 1);
    EXPECT_TRUE(board->shotFired);
    EXPECT_FALSE(board->inputEnabled);
    EXPECT_FALSE(board->aimMarker->isVisible());
    EXPECT_FALSE(board->lineBall->isVisible());
}

TEST_F(BoardTest, TouchAtLauncherHeightStartsButCannotFire) {
    BubbleClear* board = enter(1);
    waitForStart(board);
    int moves = board->movesLeft;
    ASSERT_TRUE(touch(engine::TouchPhase::Began, 300, 270.5f));  // near level with the ball: outside the cone
    // Taking the touch and accepting its aim are separate: began gave true here, yet no marker is
    // shown.
    EXPECT_FALSE(board->aimMarker->isVisible());
    touch(engine::TouchPhase::Ended, 300, 270.5f);
    EXPECT_EQ(board->movesLeft, moves);

    // Straight above at y = 270 itself: began accepts, ended cancels.
    ASSERT_TRUE(touch(engine::TouchPhase::Began, 400, 270));
    EXPECT_TRUE(board->aimMarker->isVisible());
    // The same point now gets another answer: began takes a touch right on the ball as straight
    // up, while a move to it drops the aim.
    touch(engine::TouchPhase::Moved, 400, 270);
    EXPECT_FALSE(board->aimMarker->isVisible());
    touch(engine::TouchPhase::Ended, 400, 270);
    EXPECT_EQ(board->movesLeft, moves);
    EXPECT_FALSE(board->shotFired);
    // A cancelled release leaves input open, and the boosted shot below depends on that.
    EXPECT_TRUE(board->inputEnabled);

    board->bombPropArmed = true;  // a boosted shot costs no step
    ASSERT_TRUE(touch(engine::TouchPhase::Began, 400, 900));
    touch(engine::TouchPhase::Ended, 400, 900);
    EXPECT_EQ(board->movesLeft, moves);
    EXPECT_TRUE(board->shotFired);
}

TEST_F(BoardTest, NeighbourListsReadTheGrid) {
    BubbleClear* board = enter(1);
    PopCell* cell = board->cellLayer->grid[1][4];
    std::vector<PopCell*> near = board->getNear6Pop(cell);
    // (0, 4) is empty; (0, 5) is empty; (1, 3), (1, 5) and row 2 (empty).
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0], board->cellLayer->grid[1][3]);
    board->cellLayer->grid[1][3]->visited = true;
    // The cell form leaves out cells marked visited, so only (1, 5) remains. A mark that is still
    // set from earlier use hides a neighbour in the same way.
    EXPECT_EQ(board->getNear6Pop(cell).size(), 1u);
    EXPECT_EQ(board->getNear6Pop(engine::Vec2(1, 4)).size(), 2u);  // the slot form ignores visited
    // This one lists slots, filled or not, hence 6 where the calls above found 2 cells.
    EXPECT_EQ(board->getNear6Vec(cell).size(), 6u);
    // The first function gives the place on the screen, the second the place inside the cell
    // layer; they differ by the layer's scroll.
    EXPECT_EQ(board->getPositionWithCoordinate(0, 0).y,
              board->getPositionWithBubbleNode(0, 0).y + board->cellLayer->getPositionY());
}

TEST_F(BoardTest, IdleEffectsFollowVisibility) {
    BubbleClear* board = enter(2);
    waitForStart(board);
    PopCell* chameleon = board->cellLayer->grid[1][10];
    PopCell* nail = board->cellLayer->grid[2][1];
    ASSERT_EQ(chameleon->kind, 'c');
    EXPECT_TRUE(chameleon->popWaiting);
    EXPECT_TRUE(nail->nailWaiting);
    // A cell's height on the screen is its own y plus that of the layer, so a layer at h minus the
    // cell's y puts the cell exactly at 1280.
    float h = 1280;
    // Exactly at H is on screen, a little above is not.
    board->cellLayer->setPositionY(h - chameleon->getPositionY());
    board->setWaitAnimation();
    EXPECT_TRUE(chameleon->popWaiting);
    board->cellLayer->setPositionY(h - chameleon->getPositionY() + 0.1f);
    // The call also ends an idle effect that is running, and 0.1 of a point above the top is
    // enough for that.
    board->setWaitAnimation();
    EXPECT_FALSE(chameleon->popWaiting);
}

TEST_F(BoardTest, StencilEndsAtTheHitCellOrUnderTheCeiling) {
    BubbleClear* board = enter(99);  // no such level: an empty board
    waitForStart(board);
    ASSERT_TRUE(touch(engine::TouchPhase::Began, 400, 900));
    // With no cell to hit, the line ends at 1280 - 85 = 1195 instead of at a cell's height.
    EXPECT_FLOAT_EQ(board->getAimStencilTop(), 1280.f - 85.f);
    EXPECT_EQ(board->landingMarker->row, 0);
    touch(engine::TouchPhase::Ended, 300, 260);  // below the launcher: cancelled
    EXPECT_FALSE(board->shotFired);
}

TEST_F(BoardTest, MarkerHiddenWhenTheHitIsOnTheThirdLegOrLater) {
    BubbleClear* board = enter(1);
    waitForStart(board);
    engine::Vec2 ball = board->currentBubble->getPosition();
    // 67 degrees from vertical: about 300 points up per wall-to-wall leg, so
    // the cells under the ceiling are met on the third or fourth leg.
    double t = 67.0 * M_PI / 180.0;
    engine::Vec2 flat{static_cast<float>(ball.x + 300 * std::sin(t)), static_cast<float>(ball.y + 300 * std::cos(t))};
    board->getTheShootDirection(flat, ball);
    // From the launcher to the first wall is 366.7 across, a rise of about 156; each later
    // crossing is 733.3 across, a rise of about 311. The bounces come near y = 426, 737 and 1048.
    EXPECT_GE(board->lineBall->pathPoints.size(), 4u);
    EXPECT_FALSE(board->aimMarker->isVisible());
    // Hiding the marker does not undo the search: the landing slot is still worked out.
    EXPECT_GE(board->landingMarker->row, 0);
    // A steep aim hits on the first leg and shows it.
    board->getTheShootDirection({ball.x + 50, ball.y + 600}, ball);
    // 50 across for 600 up drifts only about 84 points by the top of the screen, far less than the
    // 366.7 to the wall, so there is no bounce.
    EXPECT_TRUE(board->aimMarker->isVisible());
}

TEST_F(BoardTest, AutoMoveScrollsToTheLowestRowThenChecksVisibility) {
    BubbleClear* board = enter(3);  // 200 rows
    waitForStart(board);
    GridGeometry g(800, 1280);
    // autoMoveTarget takes the index of the lowest occupied row, which is 199 for 200 rows.
    float target = g.autoMoveTarget(199);
    board->cellLayer->setPositionY(0);
    board->autoMove();
    // The scroll covers 500 points a second, with 0.1 s on top. The layer must be short of the
    // target 0.1 s before this time and on it 0.1 s after.
    float duration = target / 500.f + 0.1f;
    seconds(duration - 0.1f);
    EXPECT_LT(board->cellLayer->getPositionY(), target);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(board->cellLayer->getPositionY(), target);
    // Emptying the grid below row 10 brings it back to 0.
    for (int r = 10; r < 200; ++r)
        for (int c = 0; c < 12; ++c) {
            // Each cell has to leave both the tree and the grid: a slot still filled would count
            // as occupied and keep the lowest row from moving up to 9.
            if (PopCell* cell = board->cellLayer->grid[r][c]) cell->removeFromParent();
            board->cellLayer->grid[r][c] = nullptr;
        }
    board->autoMove();
    seconds(target / 500.f + 0.2f);
    EXPECT_FLOAT_EQ(board->cellLayer->getPositionY(), g.autoMoveTarget(9));
}

// Each press acts on whatever dialog is open at that moment, so the steps build on one another and
// cannot be reordered.
TEST_F(BoardTest, BackKeyFollowsTheOpenDialogs) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    BubbleClear* board = enter(1);
    waitForStart(board);
    auto back = [] { engine::Director::getInstance().getEventDispatcher().dispatchKey(engine::KeyCode::BACK, false); };

    back();  // no level won yet ("CURR_LEVEL" 0): nothing
    EXPECT_EQ(host->getChildByTag(5151), nullptr);

    store.setIntegerForKey("CURR_LEVEL", 3);
    back();
    auto* settings = dynamic_cast<SetLayer*>(host->getChildByTag(5151));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getLocalZOrder(), 40000);
    back();  // closes the settings dialog, which goes after its close animation
    seconds(0.6f);
    EXPECT_EQ(host->getChildByTag(5151), nullptr);

    host->addChild(StepLayer::createWithType(1, "0/2"), 40000, 1);
    back();  // out of moves: the level-lost dialog takes its place
    // The swap is done within the key press, with no frame run in between: tag 1 is gone and the
    // lost dialog is there under tag 0.
    EXPECT_EQ(host->getChildByTag(1), nullptr);
    auto* lost = dynamic_cast<DefeltLayer*>(host->getChildByTag(0));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getLocalZOrder(), 90000);

    back();  // from the lost dialog: the curtain, then the level map
    seconds(1.1f);
    // Read this only after the wait: the director now runs another scene, and host and board
    // belong to the one that was replaced.
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    auto* map = dynamic_cast<LevelScene*>(running->getChildren().front());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->type, LEVEL_TYPE_BACK);
}

TEST_F(BoardTest, BackKeyIsIgnoredOnceTheLevelIsWon) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // With a level on record, the rule that back does nothing before the first win cannot be what
    // keeps the dialog away; that leaves won to do it.
    store.setIntegerForKey("CURR_LEVEL", 3);
    BubbleClear* board = enter(1);
    board->won = true;
    engine::Director::getInstance().getEventDispatcher().dispatchKey(engine::KeyCode::BACK, false);
    EXPECT_EQ(host->getChildByTag(5151), nullptr);
}

TEST_F(BoardTest, CloudTransitionLeadsToTheLevelMap) {
    engine::Director& director = engine::Director::getInstance();
    director.replaceScene(JumpToLevelScene::createSceneWithType(LEVEL_TYPE_WON_AGAIN, 2));
    director.applyPendingScene();
    auto* transition = dynamic_cast<JumpToLevelScene*>(director.getRunningScene()->getChildren().front());
    ASSERT_NE(transition, nullptr);
    // The change of scene falls between 0.9 and 1.1 s, so one check is made on each side of it.
    // After the second wait the transition pointer belongs to a scene that no longer runs.
    seconds(0.9f);
    EXPECT_EQ(director.getRunningScene()->getChildren().front(), transition);
    seconds(0.2f);
    auto* map = dynamic_cast<LevelScene*>(director.getRunningScene()->getChildren().front());
    ASSERT_NE(map, nullptr);
    // Both arguments given to the transition must reach the map unchanged.
    EXPECT_EQ(map->type, LEVEL_TYPE_WON_AGAIN);
    EXPECT_EQ(map->value, 2);
}
