// The tutorial guides over the shipped levels: when each opens, what can be
// touched while it is up, what closing it does, and that it never returns.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "app/LevelContent.h"
#include "board/BubbleClear.h"
#include "board/GridGeometry.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/anim/Armature.h"
#include "engine/anim/Timeline.h"
#include "engine/base/FileUtils.h"
#include "level_ui/GuidePages.h"
#include "level_ui/TargetLayer.h"
#include "progress/StoreKeys.h"
#include "rewards/GetRewardLayers.h"
#include "tests/level_ui/LevelDialogFixture.h"

namespace {

class GuideTest : public leveltest::LevelDialogFixture {
protected:
    void SetUp() override {
        LevelDialogFixture::SetUp();
        // The guides belong to the shipped levels, not the dialog fixtures.
        engine::FileUtils::getInstance().resetRoots();
        LevelContent::loadLevelContentNow();
    }

    /// Level `level` from its start until its guide is due (2.5 s after the
    /// goal banner), and a little more.
    BubbleClear* playUntilGuide(int level) {
        board = enterLevel(level)->board;
        seconds(GridGeometry::startScrollDuration(board->rowCount) + 2.5f + 0.05f);
        return board;
    }
    /// The one node named "Panel_1" under a node named "GuideLayer": what a
    /// script taps to close the guide; nullptr when none or several.
    engine::Node* closingTarget() const {
        engine::Node* found = nullptr;
        int count = 0;
        findTarget(host_, found, count);
        return count == 1 ? found : nullptr;
    }
    static void findTarget(engine::Node* node, engine::Node*& found, int& count) {
        if (!node || !node->isVisible()) return;
        if (node->getName() == Guides::kTargetName && node->getParent() && node->getParent()->getName() == Guides::kRootName) {
            found = node;
            ++count;
        }
        for (engine::Node* child : node->getChildren()) findTarget(child, found, count);
    }
    engine::Node* page() const { return host_->getChildByName(Guides::kRootName); }
    static bool touchAt(engine::Vec2 at) {
        auto& events = engine::Director::getInstance().getEventDispatcher();
        bool taken = events.dispatchTouch(engine::TouchPhase::Began, 3, at);
        events.dispatchTouch(engine::TouchPhase::Ended, 3, at);
        return taken;
    }
    /// A release high above the launcher: fires when the board takes aims.
    bool shotFires() {
        const int moves = board->movesLeft;
        touchAt({400, 900});
        return board->movesLeft == moves - 1;
    }
    static bool flag(const char* key) { return store().getBoolForKey(key, true); }
    template <class T>
    int count() const {
        int n = 0;
        for (engine::Node* child : host_->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }

    BubbleClear* board = nullptr;
};

TEST_F(GuideTest, APageTakesEveryTouchAndOnlyClosesOnceItsSecondIsOver) {
    playUntilGuide(1);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getLocalZOrder(), Guides::kPageZ);
    ASSERT_NE(host_->getChildByName("GuideBlocker"), nullptr);
    EXPECT_EQ(host_->getChildByName("GuideBlocker")->getLocalZOrder(), Guides::kBlockerZ);
    EXPECT_FALSE(flag("guide1")) << "written when the page opens";
    engine::Node* target = closingTarget();
    ASSERT_NE(target, nullptr);

    // Within the first second the page has no handler: a tap on it, or on
    // the board, is taken and does nothing.
    seconds(0.4f);
    EXPECT_TRUE(tap(target));
    EXPECT_FALSE(shotFires());
    seconds(0.4f);
    EXPECT_NE(page(), nullptr);

    seconds(0.3f);
    EXPECT_TRUE(tap(target));
    EXPECT_NE(page(), nullptr) << "the closing frames play first";
    EXPECT_FALSE(shotFires());
    seconds(0.55f);
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(host_->getChildByName("GuideBlocker"), nullptr);
    EXPECT_EQ(board->guidesOpen, 0);
    EXPECT_TRUE(shotFires()) << "the board takes aims as soon as the page has gone";
}

TEST_F(GuideTest, AnAimBegunAsThePageOpensEndsUnfired) {
    board = enterLevel(2)->board;
    seconds(GridGeometry::startScrollDuration(board->rowCount) + TargetLayer::kShown - 0.1f);
    // The banner lets go only after the page is due; skip it to aim early.
    for (engine::Node* child : host_->getChildren())
        if (dynamic_cast<TargetLayer*>(child)) child->removeFromParent();
    auto& events = engine::Director::getInstance().getEventDispatcher();
    ASSERT_TRUE(events.dispatchTouch(engine::TouchPhase::Began, 4, {400, 900}));
    EXPECT_TRUE(board->touchDown);
    seconds(0.2f);
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(board->touchDown);
    const int moves = board->movesLeft;
    events.dispatchTouch(engine::TouchPhase::Ended, 4, {400, 900});
    EXPECT_EQ(board->movesLeft, moves);
}

TEST_F(GuideTest, TheSwapGuideReactsOnlyToItsHoleAndSwapsTheLauncher) {
    playUntilGuide(3);
    engine::Node* hole = closingTarget();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->getParent()->getParent()->getLocalZOrder(), Guides::kBlockerZ) << "the hole's clip";
    EXPECT_FALSE(flag("guide3"));
    PopCell* current = board->currentBubble;
    PopCell* next = board->nextBubble;
    ASSERT_TRUE(current && next);

    seconds(0.6f);
    // Everything but the hole swallows: the page's centre, the sky, the
    // launcher's bubble inside the lit area.
    for (engine::Vec2 at : {engine::Vec2{400, 640}, engine::Vec2{400, 900}, engine::Vec2{400, 270}}) {
        SCOPED_TRACE(at.x + at.y);
        EXPECT_TRUE(touchAt(at));
        seconds(0.6f);
        EXPECT_NE(closingTarget(), nullptr);
        EXPECT_EQ(board->currentBubble, current);
    }

    EXPECT_TRUE(tap(hole));
    seconds(0.5f + 0.3f);  // the closing, then the bubbles' jump
    EXPECT_EQ(closingTarget(), nullptr);
    EXPECT_EQ(host_->getChildByName("GuideHole"), nullptr);
    EXPECT_EQ(host_->getChildByName("GuideHand"), nullptr);
    EXPECT_EQ(board->currentBubble, next);
    EXPECT_EQ(board->nextBubble, current);
    EXPECT_EQ(board->currentBubble->getTag(), 200000);
    EXPECT_TRUE(board->inputEnabled);
    EXPECT_TRUE(board->launcherReady);

    // Played again, level 3 shows nothing and swaps nothing.
    playUntilGuide(3);
    current = board->currentBubble;
    seconds(2.f);
    EXPECT_EQ(closingTarget(), nullptr);
    EXPECT_EQ(board->currentBubble, current);
}

TEST_F(GuideTest, TheBoosterGuidesGrantThreeAndLoadOne) {
    struct Case {
        int level;
        const char* stock;
        char kind;
        bool BubbleClear::*armed;
        size_t slot;
        bool showsBar;
    };
    const Case cases[] = {
        {6, "PROP_COLOR", 'Z', &BubbleClear::colourPropArmed, 0, true},
        {12, "PROP_BOMB", '!', &BubbleClear::bombPropArmed, 1, true},
        {17, "PROP_VINE", 't', &BubbleClear::vinePropArmed, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store().setIntegerForKey(c.stock, 1);
        store().setBoolForKey("guide6", true);  // the bar still hidden at set-up
        board = enterLevel(c.level)->board;
        EXPECT_FALSE(board->bottomBar->isVisible()) << "\"guide6\" is still to come";
        seconds(GridGeometry::startScrollDuration(board->rowCount) + 2.55f);
        ASSERT_NE(closingTarget(), nullptr);
        EXPECT_EQ(board->bottomBar->isVisible(), c.showsBar);
        seconds(1.1f);
        ASSERT_TRUE(tap(closingTarget()));
        seconds(0.55f);
        EXPECT_EQ(store().getIntegerForKey(c.stock, 0), 1 + 2) << "three given, one loaded";
        EXPECT_TRUE(board->*c.armed);
        ASSERT_NE(board->currentBubble, nullptr);
        EXPECT_EQ(board->currentBubble->kind, c.kind);
        EXPECT_NE(board->savedBubble, nullptr);
        EXPECT_EQ(count<GetRewardLayers>(), 1);
        if (board->propLocks[c.slot]) {
            EXPECT_FALSE(board->propLocks[c.slot]->isVisible()) << "the slot is open now";
        }
        EXPECT_TRUE(board->propButtons[c.slot]->isVisible());
    }
}

TEST_F(GuideTest, TheStepGuideOpensAtTheFirstFewStepsRefillAnywhereAndNeverAgain) {
    playUntilGuide(5);  // no page of its own
    seconds(1.f);
    ASSERT_EQ(closingTarget(), nullptr);
    board->movesLeft = 7;
    ASSERT_TRUE(shotFires());
    seconds(4.f);
    EXPECT_EQ(closingTarget(), nullptr) << "six steps left is not few";
    EXPECT_TRUE(flag("guide_move"));

    ASSERT_TRUE(shotFires());
    seconds(4.f);
    ASSERT_NE(closingTarget(), nullptr) << "refilled with five left";
    EXPECT_FALSE(flag("guide_move"));
    // The whole screen is the guide's: a tap meant for the board closes it
    // and fires nothing.
    EXPECT_FALSE(shotFires());
    seconds(0.55f);
    EXPECT_EQ(closingTarget(), nullptr);
    EXPECT_EQ(host_->getChildByName("GuideHole"), nullptr);
    EXPECT_TRUE(shotFires());
    seconds(4.f);
    EXPECT_EQ(closingTarget(), nullptr) << "four left: not again";

    playUntilGuide(7);
    seconds(1.f);
    board->movesLeft = 5;
    ASSERT_TRUE(shotFires());
    seconds(4.f);
    EXPECT_EQ(closingTarget(), nullptr) << "nor in another level";
}

TEST_F(GuideTest, TheChainBombGuideIsAStandardPageAndHoldsOffTheStepGuide) {
    playUntilGuide(5);
    seconds(1.f);
    board->doGuideFirstTime(static_cast<GUIDE_TYPE>(2));
    EXPECT_EQ(closingTarget(), nullptr) << "no such guide";
    board->doGuideFirstTime(GUIDE_POWER_BOMB);
    ASSERT_NE(closingTarget(), nullptr);
    EXPECT_FALSE(flag("guide_power_bomb"));
    EXPECT_NE(host_->getChildByName("GuideBlocker"), nullptr);

    // Another first-time guide waits for its next occasion.
    board->doGuideFirstTime(GUIDE_MOVE);
    EXPECT_TRUE(flag("guide_move"));

    seconds(1.1f);
    auto* timeline = dynamic_cast<engine::Timeline*>(page()->getActionByTag(Guides::kTimelineTag));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 70);
    EXPECT_EQ(timeline->getEndFrame(), 250);
    EXPECT_TRUE(tap(closingTarget()));
    EXPECT_EQ(timeline->getStartFrame(), 250);
    seconds(0.55f);
    EXPECT_EQ(page(), nullptr);
    board->doGuideFirstTime(GUIDE_POWER_BOMB);
    EXPECT_EQ(page(), nullptr) << "once only";
}

TEST_F(GuideTest, LevelFifteenUnrollsTwoVinesFromThePagesArmatureSpot) {
    playUntilGuide(15);
    engine::Node* panel = closingTarget();
    ASSERT_NE(panel, nullptr);
    engine::Node* spot = panel->getChildByName("ArmatureNode_1");
    ASSERT_NE(spot, nullptr);
    std::vector<engine::Armature*> vines;
    for (engine::Node* child : panel->getChildren())
        if (auto* a = dynamic_cast<engine::Armature*>(child); a && a->getArmatureName() == "tentiaozhankai") vines.push_back(a);
    ASSERT_EQ(vines.size(), 2u);
    for (engine::Armature* vine : vines) {
        EXPECT_EQ(vine->getPosition(), spot->getPosition());
        EXPECT_FLOAT_EQ(vine->getScaleY(), 0.5f);
        EXPECT_FALSE(vine->getAnimation().isPlaying());
    }
    EXPECT_FLOAT_EQ(vines[0]->getScaleX() * vines[1]->getScaleX(), -0.25f) << "one mirrored";
    seconds(1.f + 1.05f);  // the loop starts, then a second's wait
    for (engine::Armature* vine : vines) {
        EXPECT_TRUE(vine->getAnimation().isPlaying());
        EXPECT_EQ(vine->getAnimation().getCurrentMovementIndex(), 0);
    }
}

TEST_F(GuideTest, TheRocketAndBatPagesMoveTheirArmatureAsTheLoopPasses) {
    struct Case {
        int level;
        float after;  // seconds after the loop started
        int movement;
    };
    // Rockets: frame 71 -> 0, frame 130 -> 1, and 0 again on the next pass.
    // Bats: frame 175 -> 3, half a second later 0.
    const Case cases[] = {{221, 1.1f, 1}, {221, 2.6f, 0}, {241, 1.85f, 3}, {241, 2.4f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " +" + std::to_string(c.after));
        store().setBoolForKey(StoreKey::guide(c.level), true);
        playUntilGuide(c.level);
        ASSERT_NE(closingTarget(), nullptr);
        auto* armature = dynamic_cast<engine::Armature*>(closingTarget()->getChildByName("ArmatureNode_1"));
        ASSERT_NE(armature, nullptr);
        seconds(1.f + c.after);
        EXPECT_EQ(armature->getAnimation().getCurrentMovementIndex(), c.movement);
    }
}

TEST_F(GuideTest, APageCannotCloseBeforeItsFlagIsOnDisk) {
    // Another program holds the store's write lock as the page opens.
    store().setBusyTimeoutMs(0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store().getPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    playUntilGuide(1);
    ASSERT_NE(closingTarget(), nullptr);
    EXPECT_FALSE(flag("guide1")) << "kept in memory meanwhile";
    seconds(1.5f);
    EXPECT_TRUE(tap(closingTarget()));
    seconds(0.6f);
    EXPECT_NE(closingTarget(), nullptr) << "not closable while the flag is not written";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    seconds(1.1f);  // the next retry lands
    EXPECT_EQ(store().pendingWriteCount(), 0u);
    int value = -1;
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(other, "SELECT value FROM kv WHERE key = 'guide1'", -1, &read, nullptr);
    if (sqlite3_step(read) == SQLITE_ROW) value = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    sqlite3_close(other);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(tap(closingTarget()));
    seconds(0.55f);
    EXPECT_EQ(closingTarget(), nullptr);
}

}  // namespace
