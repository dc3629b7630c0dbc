#include <gtest/gtest.h>

#include "board/BubbleClear.h"
#include "board/GameScene.h"
#include "board/LineBall.h"
#include "cells/PopCell.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level_ui/TargetLayer.h"
#include "tests/board/BoardFixture.h"
#include "tests/level_ui/GuideFlags.h"

namespace {

class AimCancelTest : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        guidetest::markGuidesShown();  // level 1's page would take the touches
    }
    BubbleClear* enterAndWait(int level) {
        engine::Scene* scene = GameScene::createScene(level);
        engine::Director::getInstance().replaceScene(scene);
        engine::Director::getInstance().applyPendingScene();
        BubbleClear* board = dynamic_cast<GameScene*>(scene->getChildren().at(0))->board;
        seconds(GridGeometry::startScrollDuration(board->rowCount) + 0.1f);
        // The goal banner takes every touch while it is up.
        seconds(TargetLayer::kShown + TargetLayer::kFadeOut + 0.1f);
        return board;
    }
    bool touch(engine::TouchPhase phase, float x, float y) {
        return engine::Director::getInstance().getEventDispatcher().dispatchTouch(phase, 1, {x, y});
    }
};

}  // namespace

// A touch that the system takes away mid-aim must leave the board as a
// release outside the cone does: nothing fired, the finger up, the display
// back to full opacity and no aiming line left on screen, ready for a new aim.
TEST_F(AimCancelTest, CancelledTouchEndsTheAimWithoutFiring) {
    BubbleClear* board = enterAndWait(1);
    ASSERT_TRUE(board->inputEnabled);
    ASSERT_NE(board->hudPanel, nullptr);
    int moves = board->movesLeft;

    ASSERT_TRUE(touch(engine::TouchPhase::Began, 600, 700));
    ASSERT_TRUE(board->touchDown);
    ASSERT_TRUE(board->aimClip->isVisible());
    ASSERT_TRUE(board->lineBall->getLegNode(0)->isVisible());
    seconds(0.2f);
    ASSERT_EQ(board->hudPanel->getOpacity(), 100);

    touch(engine::TouchPhase::Cancelled, 600, 700);
    seconds(0.2f);
    EXPECT_FALSE(board->touchDown);
    EXPECT_EQ(board->hudPanel->getOpacity(), 255);
    EXPECT_FALSE(board->aimClip->isVisible());
    EXPECT_FALSE(board->lineBall->getLegNode(0)->isVisible());
    EXPECT_FALSE(board->lineBall->getLegNode(1)->isVisible());
    EXPECT_FALSE(board->shotFired);
    EXPECT_EQ(board->movesLeft, moves);
    EXPECT_TRUE(board->inputEnabled);

    // The next touch aims again as usual.
    EXPECT_TRUE(touch(engine::TouchPhase::Began, 600, 700));
    EXPECT_TRUE(board->touchDown);
    EXPECT_TRUE(board->aimClip->isVisible());
}
