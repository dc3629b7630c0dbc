#include "level_ui/WinLayer.h"

#include <string>
#include <vector>

#include "board/JumpToLevelScene.h"
#include "cells/CellArt.h"
#include "progress/LevelScene.h"
#include "progress/LifeSystem.h"
#include "engine/ui/ScrollView.h"
#include "rewards/WinTask.h"
#include "rewards/WinTaskLayer.h"
#include "tests/level_ui/LevelDialogFixture.h"

namespace {

using Calls = std::vector<std::string>;

class WinLayerTest : public leveltest::LevelDialogFixture {
protected:
    /// A win dialog for the level, shown at the win with this result.
    WinLayer* win(int level, int stars, int score = 500) {
        WinLayer* dialog = WinLayer::createWithLevel(level);
        map_->addChild(dialog, 40000);
        dialog->finalScore = score;
        dialog->stars = stars;
        dialog->gameType = 1;
        return dialog;
    }
    static int stored(const std::string& key) { return store().getIntegerForKey(key, 0); }
};

// The first win of a level above the highest won raises "CURR_LEVEL" to
// it (never for the last level); the stars are overwritten by every win.
TEST_F(WinLayerTest, AWinStoresTheHighestLevelAndTheStars) {
    struct Case {
        const char* what;
        int currLevel, storedStars, level, stars;
        int currAfter, starsAfter;
        LEVEL_TYPE returned;
    };
    for (Case c : {Case{"first win of the next level", 11, 0, 12, 2, 12, 2, LEVEL_TYPE_WON_ADVANCED},
                   Case{"replay with fewer stars", 12, 3, 12, 1, 12, 1, LEVEL_TYPE_WON_AGAIN},
                   Case{"replay of an older level", 20, 2, 12, 3, 20, 3, LEVEL_TYPE_WON_AGAIN},
                   Case{"a level above the next one", 5, 0, 9, 1, 9, 1, LEVEL_TYPE_WON_ADVANCED},
                   Case{"level 279", 278, 0, 279, 3, 279, 3, LEVEL_TYPE_WON_ADVANCED},
                   Case{"the last level", 279, 0, 280, 2, 279, 2, LEVEL_TYPE_WON_AGAIN}}) {
        SCOPED_TRACE(c.what);
        store().setIntegerForKey("CURR_LEVEL", c.currLevel);
        store().setIntegerForKey("LEVEL_" + std::to_string(c.level) + "_STAR", c.storedStars);
        WinLayer* dialog = win(c.level, c.stars);
        dialog->reset();
        EXPECT_TRUE(dialog->resultStored);
        EXPECT_EQ(stored("CURR_LEVEL"), c.currAfter);
        EXPECT_EQ(stored("LEVEL_" + std::to_string(c.level) + "_STAR"), c.starsAfter);
        EXPECT_EQ(dialog->returnType, c.returned);
        dialog->removeFromParent();
    }
}

TEST_F(WinLayerTest, StoringTheResultReportsTheLevelAndGivesTheLifeBack) {
    store().setIntegerForKey("life", 3);
    store().setIntegerForKey("CURR_LEVEL", 1);
    takeSdkCalls();
    win(2, 1)->reset();
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 4);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMFinishLevel(2)"});
}

TEST_F(WinLayerTest, TheScoreCountsUpAndSettlesOnTheFinalScore) {
    WinLayer* dialog = win(3, 1, 125);
    dialog->reset();
    dialog->setVisible(true);
    EXPECT_EQ(CellArt::labelText(dialog->scoreLabel), "0");
    dialog->showAction();
    std::vector<std::string> shown{CellArt::labelText(dialog->scoreLabel)};
    for (int i = 0; i < 16; ++i) {
        runFrames(1);
        if (CellArt::labelText(dialog->scoreLabel) != shown.back()) shown.push_back(CellArt::labelText(dialog->scoreLabel));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "200", "125"}));
    // Larger scores count in larger steps.
    EXPECT_EQ(WinLayer::nextShownScore(990), 1090);
    EXPECT_EQ(WinLayer::nextShownScore(1090), 2090);
}

// Wins alternate: a native advert on the first, the task strip and an
// interstitial on the second. Adverts show from level 6 on.
TEST_F(WinLayerTest, TwoWinsInARowAlternateTheNativeAdvertAndTheTaskStrip) {
    store().setIntegerForKey("CURR_LEVEL", 9);
    takeSdkCalls();

    WinLayer* first = win(10, 2);
    first->reset();
    EXPECT_EQ(childOf<WinTaskLayer>(first), nullptr);
    first->setVisible(true);
    first->showAction();
    seconds(2.1f);  // the second stage starts at 2 s for two stars
    EXPECT_EQ(takeSdkCalls(), (Calls{"UMFinishLevel(10)", "showNative(3)"}));
    EXPECT_EQ(CommonTool::getInstance()->getWinAdToggle(), 1);
    first->removeFromParent();

    WinLayer* second = win(11, 3);
    second->reset();
    auto* strip = childOf<WinTaskLayer>(second);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getLocalZOrder(), 100000);
    EXPECT_FLOAT_EQ(strip->getPositionX(), -800.f) << "off screen until it slides in at 3 s";
    second->setVisible(true);
    second->showAction();
    seconds(3.2f);
    EXPECT_EQ(takeSdkCalls(), (Calls{"UMFinishLevel(11)", "loadInters(2)"}));
    EXPECT_EQ(CommonTool::getInstance()->getWinAdToggle(), 0);
}

// The strip waits off the screen while its cards are built, a few a frame;
// when it slides in it holds every card, in order, as the store stood at
// the win, whatever changed after.
TEST_F(WinLayerTest, TheTaskStripIsCompleteWhenItSlidesIn) {
    store().setIntegerForKey("CURR_LEVEL", 6);
    CommonTool::getInstance()->setWinAdToggle(1);
    WinLayer* dialog = win(7, 3);
    dialog->reset();
    auto* strip = childOf<WinTaskLayer>(dialog);
    ASSERT_NE(strip, nullptr);
    auto shown = [](WinTaskLayer* layer) {
        std::vector<std::string> cards;
        for (engine::Node* node : layer->getScrollView()->getInnerContainer()->getChildren())
            if (auto* card = dynamic_cast<WinTask*>(node))
                cards.push_back(card->getEntry().nodeName() + " " + std::to_string(card->getEntry().progress));
        return cards;
    };
    // What a strip built at once shows for the same store.
    WinTaskLayer* whole = WinTaskLayer::create();
    const std::vector<std::string> expected = shown(whole);
    whole->cleanup();
    ASSERT_EQ(expected.size(), 15u);
    EXPECT_LT(shown(strip).size(), expected.size()) << "not all built in the frame of the win";

    AchievementSystem::getInstance()->addTask(TaskType::DROP_BUBBLES, 50);
    dialog->setVisible(true);
    dialog->showAction();
    seconds(3.0f);
    EXPECT_EQ(shown(strip), expected);
    EXPECT_FLOAT_EQ(strip->getPositionX(), -800.f) << "still waiting to slide in";
    seconds(0.6f);
    EXPECT_FLOAT_EQ(strip->getPositionX(), 0.f);
    EXPECT_EQ(shown(strip), expected);
}

TEST_F(WinLayerTest, StarsNotEarnedStayHidden) {
    struct Case {
        int stars;
        std::vector<bool> shown;  // big stars in the order earned
    };
    for (const Case& c : {Case{1, {true, false, false}}, Case{2, {true, true, false}}, Case{3, {true, true, true}}}) {
        WinLayer* dialog = win(4, c.stars);
        dialog->reset();
        dialog->setVisible(true);
        dialog->showAction();
        runFrames(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog->bigStars[i]->isVisible(), c.shown[i]) << c.stars << " stars, star " << i;
        EXPECT_EQ(dialog->bigStars[1]->getName(), "startStar3_20");
        dialog->removeFromParent();
    }
}

TEST_F(WinLayerTest, ContinueLeadsThroughTheCloudsToTheMap) {
    store().setIntegerForKey("CURR_LEVEL", 6);
    WinLayer* dialog = win(7, 3);
    dialog->reset();
    dialog->setVisible(true);
    dialog->showAction();
    seconds(3.1f + 1.3f);
    EXPECT_FALSE(dialog->continueButton->isVisible()) << "shown 1.4 s into the second stage";
    seconds(0.2f);
    ASSERT_TRUE(dialog->continueButton->isVisible());
    ASSERT_TRUE(tap(dialog->continueButton));
    EXPECT_FALSE(dialog->continueButton->isTouchEnabled());
    seconds(1.0f);
    EXPECT_EQ(runningLayer<JumpToLevelScene>(), nullptr);
    seconds(0.1f);
    auto* clouds = runningLayer<JumpToLevelScene>();
    ASSERT_NE(clouds, nullptr);
    EXPECT_EQ(clouds->type, LEVEL_TYPE_WON_ADVANCED);
    EXPECT_EQ(clouds->value, 3);
    seconds(1.1f);
    auto* map = runningLayer<LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->type, LEVEL_TYPE_WON_ADVANCED);
}

// Every other win slides the task strip in over the lower part of the
// screen; the continue button must stay clear of it, or the strip takes the
// tap and the player can never leave the win.
TEST_F(WinLayerTest, ContinueTakesTheTapWhileTheTaskStripShows) {
    store().setIntegerForKey("CURR_LEVEL", 6);
    CommonTool::getInstance()->setWinAdToggle(1);
    WinLayer* dialog = win(7, 3);
    dialog->reset();
    ASSERT_NE(childOf<WinTaskLayer>(dialog), nullptr);
    dialog->setVisible(true);
    dialog->showAction();
    seconds(3.1f + 1.6f);  // the strip is in, the continue button shows
    ASSERT_TRUE(dialog->continueButton->isVisible());
    ASSERT_TRUE(tap(dialog->continueButton));
    EXPECT_FALSE(dialog->continueButton->isTouchEnabled()) << "the tap reached the continue button";
}

}  // namespace
