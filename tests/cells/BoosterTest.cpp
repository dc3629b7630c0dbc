#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/LineBall.h"
#include "cells/BuyPropLayer.h"
#include "cells/CellArt.h"
#include "engine/base/NotificationCenter.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "platform/SimulatedJavaSide.h"
#include "tests/board/ShotFixture.h"
#include "tests/platform/SdkTestSupport.h"

namespace {

constexpr int kColour = 0, kBomb = 1;

class BoosterTest : public boardtest::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
        ready();
    }
    /// Past the opening, ready for a shot, over one full row.
    void ready() {
        frames(120);
        layout({"111111111111", "222222222222"});
        board->movesLeft = 10;
        board->inputEnabled = true;
        board->launcherReady = true;
        takeSdkCalls();
    }
    /// A new board in place of the test's, as a new level would bring.
    void freshBoard() {
        leave();
        board = BubbleClear::createWithLevel(5);
        board->goalType = 0;
        scene()->addChild(board);
        ready();
    }
    /// The level is left (back key, settings, defeat: the scene goes).
    void leave() {
        // Kept alive after it leaves the tree, so the test can still look at
        // what it holds.
        leftBoard = board;
        leftPanel = board->hudPanel;
        board->removeFromParent();
        if (leftPanel) leftPanel->removeFromParent();
    }
    engine::RefPtr<BubbleClear> leftBoard;
    engine::RefPtr<engine::Node> leftPanel;
    /// A release high above the launcher: the shot flies.
    void fire() {
        auto& events = engine::Director::getInstance().getEventDispatcher();
        events.dispatchTouch(engine::TouchPhase::Began, 1, {400, 900});
        events.dispatchTouch(engine::TouchPhase::Ended, 1, {400, 900});
    }
    int stock(const char* key) { return engine::KeyValueStore::getInstance().getIntegerForKey(key, 0); }
    void setStock(const char* key, int n) { engine::KeyValueStore::getInstance().setIntegerForKey(key, n); }
    BuyPropLayer* buyDialog() const {
        for (engine::Node* child : board->getChildren())
            if (auto* d = dynamic_cast<BuyPropLayer*>(child)) return d;
        return nullptr;
    }
    bool anyArmed() const { return board->colourPropArmed || board->bombPropArmed || board->vinePropArmed; }
};

TEST_F(BoosterTest, NoBombLeftOffersToBuyOne) {
    setStock("PROP_BOMB", 0);
    PopCell* before = board->currentBubble;
    board->onPropSlot(kBomb);
    BuyPropLayer* dialog = buyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getType(), BUY_PROP_BOMB);
    EXPECT_EQ(dialog->getLocalZOrder(), 50000);
    EXPECT_FALSE(anyArmed());
    EXPECT_EQ(board->currentBubble, before);
}

TEST_F(BoosterTest, TwoBombsArmOneAndTheBarMakesWay) {
    setStock("PROP_BOMB", 2);
    engine::RefPtr<PopCell> before(board->currentBubble);
    board->onPropSlot(kBomb);
    ASSERT_TRUE(board->bombPropArmed);
    EXPECT_EQ(stock("PROP_BOMB"), 1) << "paid for when loaded";
    EXPECT_EQ(CellArt::labelText(board->propLabels[kBomb]), "1");
    PopCell* bomb = board->currentBubble;
    EXPECT_EQ(bomb->kind, '!');
    EXPECT_EQ(bomb->getTag(), 200000);
    EXPECT_EQ(bomb->getPosition(), engine::Vec2(400, 270));
    EXPECT_EQ(board->lineBall->kind, '!');
    EXPECT_EQ(board->savedBubble, before.get());
    EXPECT_FALSE(before->isVisible());
    for (engine::Node* holder : board->propHolders) EXPECT_FALSE(holder->isVisible());
    EXPECT_FALSE(board->movesButton->isVisible());
    EXPECT_FALSE(board->nextBox->isVisible());
    EXPECT_FALSE(board->nextBubble->isVisible());
    EXPECT_TRUE(board->propCancelButton->isVisible());

    // One booster at a time.
    setStock("PROP_COLOR", 3);
    board->onPropSlot(kColour);
    EXPECT_FALSE(board->colourPropArmed);
    EXPECT_EQ(stock("PROP_COLOR"), 3);
    EXPECT_EQ(board->currentBubble, bomb);
}

TEST_F(BoosterTest, TheLastBoosterShowsPlusAndARefreshShowsZero) {
    setStock("PROP_COLOR", 1);
    board->onPropSlot(kColour);
    EXPECT_EQ(CellArt::labelText(board->propLabels[kColour]), "+");
    engine::NotificationCenter::getInstance().postNotification("_color_reward");
    EXPECT_EQ(CellArt::labelText(board->propLabels[kColour]), "0");
}

TEST_F(BoosterTest, NoArmingWhileTheBoardIsBusy) {
    setStock("PROP_BOMB", 2);
    struct Case {
        const char* what;
        bool inputEnabled, turnRunning, launcherShown;
    };
    for (const Case& c : {Case{"input off", false, false, true}, Case{"turn running", true, true, true},
                          Case{"free bomb on its way", true, false, false}}) {
        board->inputEnabled = c.inputEnabled;
        board->turnRunning = c.turnRunning;
        board->currentBubble->setVisible(c.launcherShown);
        board->onPropSlot(kBomb);
        EXPECT_FALSE(board->bombPropArmed) << c.what;
        EXPECT_EQ(buyDialog(), nullptr) << c.what;
    }
    EXPECT_EQ(stock("PROP_BOMB"), 2);
}

TEST_F(BoosterTest, CancellingAColourBallBringsBackTheBubbleThatWasCurrent) {
    setStock("PROP_COLOR", 1);
    engine::RefPtr<PopCell> before(board->currentBubble);
    board->onPropSlot(kColour);
    engine::RefPtr<PopCell> ball(board->currentBubble);
    ASSERT_EQ(ball->kind, 'Z');
    board->backingPropShowUI(false);  // the cancel button's release
    EXPECT_FALSE(board->colourPropArmed);
    EXPECT_EQ(stock("PROP_COLOR"), 1);
    EXPECT_EQ(CellArt::labelText(board->propLabels[kColour]), "1");
    EXPECT_EQ(board->currentBubble, before.get());
    EXPECT_TRUE(before->isVisible());
    EXPECT_EQ(before->getTag(), 200000);
    EXPECT_EQ(board->lineBall->kind, before->kind);
    EXPECT_EQ(ball->getParent(), nullptr);
    EXPECT_EQ(board->savedBubble, nullptr);
    for (engine::Node* holder : board->propHolders) EXPECT_TRUE(holder->isVisible());
    EXPECT_TRUE(board->movesButton->isVisible());
    EXPECT_TRUE(board->nextBubble->isVisible());
    EXPECT_FALSE(board->propCancelButton->isVisible());
}

TEST_F(BoosterTest, AFiredBombStaysSpentCostsNoStepAndGivesTheBubbleBack) {
    setStock("PROP_BOMB", 2);
    engine::RefPtr<PopCell> before(board->currentBubble);
    board->onPropSlot(kBomb);
    fire();
    EXPECT_EQ(board->movesLeft, 10);
    settle();
    EXPECT_FALSE(board->bombPropArmed);
    EXPECT_EQ(stock("PROP_BOMB"), 1);
    EXPECT_EQ(board->currentBubble, before.get());
    EXPECT_TRUE(before->isVisible());
    EXPECT_TRUE(board->inputEnabled);
    EXPECT_FALSE(board->propCancelButton->isVisible());
    EXPECT_EQ(takeSdkCalls(), std::vector<std::string>{"UMUserAgent(use,bomb)"});
    // The bomb landed under the second row and blew a hole in it.
    std::vector<std::string> rows = gridText(2);
    EXPECT_NE(rows[1], "222222222222");
}

TEST_F(BoosterTest, ABoosterThatMakesTheFifthBurstInARowMakesWayForTheFreeBomb) {
    setStock("PROP_COLOR", 1);
    board->comboCount = 4;
    engine::RefPtr<PopCell> before(board->currentBubble);
    board->onPropSlot(kColour);
    fire();  // the colour ball always bursts
    settle();
    EXPECT_FALSE(board->colourPropArmed);
    EXPECT_EQ(stock("PROP_COLOR"), 0);
    ASSERT_NE(board->currentBubble, nullptr);
    EXPECT_EQ(board->currentBubble->kind, '!');
    EXPECT_EQ(board->savedBubble, nullptr);
    EXPECT_EQ(before->getParent(), nullptr) << "the put-aside bubble does not come back";
    EXPECT_EQ(board->movesLeft, 11);
    // The use is reported; the daily task is left for ordinary turns.
    EXPECT_EQ(takeSdkCalls(), std::vector<std::string>{"UMUserAgent(use,color)"});
}

TEST_F(BoosterTest, TheStockIsNeverLostNorDoubled) {
    // a: arm the bomb, c: cancel, f: fire, s: let the turn end, w: the level
    // is won meanwhile, m: a cancel in the moments between the shot's flight
    // and its judgement; the level is left at the end.
    struct Case {
        const char* steps;
        int left;  // bombs of 2 after leaving
    };
    const Case cases[] = {
        {"a", 2},      {"ac", 2},   {"aca", 2}, {"acaf", 1}, {"af", 1},  {"afs", 1},
        {"afsa", 1},   {"afm", 1},  {"afms", 1}, {"aw", 2},  {"acc", 2}, {"afsac", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        freshBoard();
        setStock("PROP_BOMB", 2);
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'a': board->onPropSlot(kBomb); break;
                case 'c':
                    if (!board->turnRunning && !board->won) board->backingPropShowUI(false);
                    break;
                case 'f': fire(); break;
                case 's': settle(); break;
                case 'w':
                    board->won = true;
                    board->inputEnabled = false;
                    break;
                case 'm':
                    board->turnRunning = false;  // the settle timer is done, the judgement not yet
                    board->backingPropShowUI(false);
                    EXPECT_TRUE(board->bombPropArmed) << "the cancel comes too late";
                    board->turnRunning = true;
                    break;
            }
        }
        leave();
        EXPECT_EQ(stock("PROP_BOMB"), c.left);
        EXPECT_FALSE(anyArmed());
    }
}

TEST_F(BoosterTest, AColourBallSetsOffOnlyTheTriggersThatNeedNoColour) {
    struct Case {
        char neighbour;
        bool setOff;
    };
    // The pinecone and the firecracker need a colour to go off; the bomb and
    // the egg go off beside anything.
    const Case cases[] = {{'P', false}, {'b', false}, {'K', true}, {'e', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neighbour);
        layout({std::string(1, c.neighbour)});
        engine::RefPtr<PopCell> special(at(0, 0));
        land('Z', 1, 0);
        settle();
        bool untouched = at(0, 0) == special.get() && special->kind == c.neighbour && !special->isCleared;
        EXPECT_EQ(!untouched, c.setOff);
    }
    // A colour shot does set the pinecone off: it takes the shot's colour.
    layout({"P"});
    land('1', 1, 0);
    settle();
    ASSERT_NE(at(0, 0), nullptr);
    EXPECT_EQ(at(0, 0)->kind, '1');
}

TEST_F(BoosterTest, AColourBallMatchesEveryColourBesideItAndTheirOwnColours) {
    // Z lands under a 1 and a 2 (row 1 sits half a cell right); each carries
    // the group on in its own colour, so the 3 beside the 2 stays.
    layout({"112230000000"});
    land('Z', 1, 1);
    settle();
    EXPECT_EQ(gridText(2), (std::vector<std::string>{"000030000000", "000000000000"}));
}

}  // namespace
