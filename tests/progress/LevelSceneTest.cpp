// The level map: which section it shows, the unlock after a first win, the
// dialogs that follow it, and the top bar.
#include <map>

#include "engine/ui/Button.h"
#include "engine/base/NotificationCenter.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "level_ui/StartLayer.h"
#include "progress/GlobalSchedule.h"
#include "progress/MapSection.h"
#include "rewards/RateLayer.h"
#include "rewards/SetLayer.h"
#include "rewards/SpinLayer.h"
#include "runner/NodeDescription.h"
#include "tests/progress/MapFixture.h"

namespace {

// Opens the map with a chosen arrival type and steps frames, because unlocks, dialogs and button
// states change over several seconds.
class LevelSceneTest : public MapFixture {
protected:
    // Gives null both when nothing has tag 1 and when the node there is not a start dialog.
    static StartLayer* startDialog(LevelScene* map) { return dynamic_cast<StartLayer*>(map->getChildByTag(1)); }
    static bool logged(const std::string& text) {
        for (const std::string& line : engine::takeLogLines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Describes the store just after level 12 is won, which makes 13 the next level.
    void winLevel12FirstTime() {
        store().setIntegerForKey("CURR_LEVEL", 12);
        store().setIntegerForKey("LEVEL_12_STAR", 3);
    }
    /// The whole unlock: camera 1.5 s, stars 0.5 s, marker 2.5 s, closing 0.5 s.
    static void runUnlock() { runSecondsOfFrames(5.5f); }
};

TEST_F(LevelSceneTest, ANewPlayerSeesSectionOneWithOnlyLevelOneOpen) {
    LevelScene* map = openMap(LEVEL_TYPE_BACK);
    auto* section = dynamic_cast<MapSection*>(map->currentSection);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->getNumber(), 1);
    EXPECT_TRUE(map->buttonOfLevel(1)->getButton()->isTouchEnabled());
    EXPECT_FALSE(map->buttonOfLevel(2)->getButton()->isTouchEnabled());
    EXPECT_TRUE(map->buttonOfLevel(1)->markerShown);
}

TEST_F(LevelSceneTest, TheMapShowsTheSectionOfTheNextLevel) {
    // Sections hold 40 levels, and the one shown belongs to the level after CURR_LEVEL. With 39
    // the next level is 40, still in section 1; with 40 it is 41, the first of section 2.
    const std::pair<int, int> cases[] = {{12, 1}, {39, 1}, {40, 2}, {100, 3}, {279, 7}};
    for (auto [curr, section] : cases) {
        store().setIntegerForKey("CURR_LEVEL", curr);
        LevelScene* map = openMap(LEVEL_TYPE_BACK);
        EXPECT_EQ(dynamic_cast<MapSection*>(map->currentSection)->getNumber(), section) << curr;
        EXPECT_EQ(map->currentIndex, section - 1);
        // Takes this map away before the next case opens its own.
        map->removeFromParent();
    }
}

// The blocker is present while the unlock runs and gone once the marker and the open button have
// moved to level 13. The start dialog then follows, and rateTimes goes from 0 to 1.
TEST_F(LevelSceneTest, AFirstWinUnlocksTheNextLevelAndOpensItsStartDialog) {
    winLevel12FirstTime();
    LevelScene* map = openMap(LEVEL_TYPE_WON_ADVANCED, 3);
    EXPECT_NE(map->getChildByTag(LevelScene::kBlockerTag), nullptr);
    EXPECT_TRUE(map->buttonOfLevel(12)->markerShown);  // moved on by the unlock
    runUnlock();
    EXPECT_TRUE(map->buttonOfLevel(13)->markerShown);
    EXPECT_TRUE(map->buttonOfLevel(13)->getButton()->isTouchEnabled());
    EXPECT_EQ(map->getChildByTag(LevelScene::kBlockerTag), nullptr);
    ASSERT_NE(startDialog(map), nullptr);
    EXPECT_EQ(startDialog(map)->getLevel(), 13);
    EXPECT_EQ(store().getIntegerForKey("rateTimes", 0), 1);
}

TEST_F(LevelSceneTest, ARepeatWinOnlyOpensTheNextStartDialogAfterAPause) {
    winLevel12FirstTime();
    LevelScene* map = openMap(LEVEL_TYPE_WON_AGAIN, 2);
    EXPECT_NE(map->getChildByTag(LevelScene::kBlockerTag), nullptr);
    // With no unlock to play, the marker is not on level 12 on arrival. The blocker still covers
    // the pause of about 2 seconds before the dialog.
    EXPECT_FALSE(map->buttonOfLevel(12)->markerShown);
    runSecondsOfFrames(2.1f);
    EXPECT_EQ(map->getChildByTag(LevelScene::kBlockerTag), nullptr);
    ASSERT_NE(startDialog(map), nullptr);
    EXPECT_EQ(startDialog(map)->getLevel(), 13);
    EXPECT_TRUE(map->buttonOfLevel(13)->markerShown);
    // A repeat win does not add to the rating count.
    EXPECT_EQ(store().getIntegerForKey("rateTimes", 0), 0);
}

TEST_F(LevelSceneTest, TheTenthUnlockAsksForARatingInstead) {
    winLevel12FirstTime();
    // With the count already at 10, this unlock brings up the rating dialog in place of the start
    // dialog and sets the count back to 0.
    store().setIntegerForKey("rateTimes", 10);
    LevelScene* map = openMap(LEVEL_TYPE_WON_ADVANCED, 3);
    engine::takeLogLines();
    runUnlock();
    bool rating = false;
    // The rating dialog is looked for by type among all the children, so the test does not rely on
    // its tag.
    for (engine::Node* child : map->getChildren()) rating = rating || dynamic_cast<RateLayer*>(child);
    EXPECT_TRUE(rating);
    EXPECT_EQ(startDialog(map), nullptr);
    EXPECT_EQ(store().getIntegerForKey("rateTimes", 0), 0);
}

TEST_F(LevelSceneTest, AfterTwentyMinutesTheSpinWigglesAndTheUnlockOpensIt) {
    // Twenty minutes are 1200 seconds, so the spin is two ticks away. After about one second the
    // countdown is still visible; two more seconds take the count past the limit, which hides the
    // countdown and starts the wiggle.
    store().setIntegerForKey("Spin_Times", 1198);
    GlobalSchedule::start(1, 0);
    winLevel12FirstTime();
    LevelScene* map = openMap(LEVEL_TYPE_WON_ADVANCED, 3);
    EXPECT_FALSE(map->spinReady);
    engine::Node* countdown = map->spinButton->getChildByName("BitmapFontLabel_2");
    ASSERT_NE(countdown, nullptr);
    runSecondsOfFrames(1.05f);
    EXPECT_TRUE(countdown->isVisible());
    runSecondsOfFrames(2);
    EXPECT_TRUE(map->spinReady);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_GT(map->spinButton->getNumberOfRunningActions(), 0);
    engine::takeLogLines();
    // A ready spin takes the place of the start dialog after the unlock, and rateTimes is left
    // untouched.
    runUnlock();
    EXPECT_NE(dynamic_cast<SpinLayer*>(map->getChildByTag(3)), nullptr);
    EXPECT_EQ(startDialog(map), nullptr);
    EXPECT_EQ(store().getIntegerForKey("rateTimes", 0), 0);

    GlobalSchedule::reset();
    // Slightly more than a second lets the map notice the reset count. The rotation must return to
    // 0, or the button would stay tilted where the wiggle stopped.
    runSecondsOfFrames(1.05f);
    EXPECT_FALSE(map->spinReady);
    EXPECT_EQ(map->spinButton->getRotation(), 0);
}

// Just one of the three tasks counts: the birds task is already claimed and the props task is not
// shown, so the first badge reads "1". The achievement badge appears because its first tier has
// been reached.
TEST_F(LevelSceneTest, BadgesCountWhatCanBeClaimed) {
    store().setIntegerForKey("COMPLETE_LEVEL_TASK", 3);  // done
    store().setIntegerForKey("SAVE_BIRDS_TASK", 20);     // done but claimed
    store().setBoolForKey("SAVE_BIRDS_FINISH", true);
    store().setIntegerForKey("BUY_PROPS_TASK", 1);       // never shown
    store().setIntegerForKey("GET_STARS_ACHIEVE", 60);   // first tier reached
    store().setIntegerForKey("watchTimes", 3);
    LevelScene* map = openMap(LEVEL_TYPE_BACK);
    // Finds a badge by node names through the layout, so renaming a node there also means changing
    // this path.
    auto badge = [map](const char* button, const char* name) {
        return map->uiLayout->getChildByName("Node_1")->getChildByName(button)->getChildByName(name);
    };
    EXPECT_TRUE(badge("Button_9", "tishi1")->isVisible());
    EXPECT_EQ(dynamic_cast<engine::TextBMFont*>(badge("Button_9", "tishi1")->getChildByName("BitmapFontLabel_1"))->getString(),
              "1");
    EXPECT_TRUE(badge("Button_6", "tishi2")->isVisible());
    EXPECT_FALSE(badge("Button_11", "tishi3")->isVisible());
}

TEST_F(LevelSceneTest, TheBackKeyClosesTheTopDialogThenOpensTheSettings) {
    store().setIntegerForKey("CURR_LEVEL", 12);
    LevelScene* map = openMap(LEVEL_TYPE_BACK);
    ASSERT_NE(startDialog(map), nullptr);  // opened on arrival
    // The start dialog is gone as soon as the key is handled, with no frames run in between. The
    // settings dialog differs: it stays a child of the map while it closes.
    map->onKeyReleased(engine::KeyCode::BACK);
    EXPECT_EQ(startDialog(map), nullptr);
    map->onKeyReleased(engine::KeyCode::BACK);
    EXPECT_NE(dynamic_cast<SetLayer*>(map->getChildByTag(LevelScene::kSettingsTag)), nullptr);
    map->onKeyReleased(engine::KeyCode::BACK);
    // The settings close with their own animation, then leave the map.
    auto* settings = dynamic_cast<SetLayer*>(map->getChildByTag(LevelScene::kSettingsTag));
    ASSERT_NE(settings, nullptr);
    // A closing dialog is still found by its tag, so finding one does not prove that it is open.
    EXPECT_TRUE(settings->isClosing());
    runSecondsOfFrames(1.f);
    EXPECT_EQ(map->getChildByTag(LevelScene::kSettingsTag), nullptr);
}

TEST_F(LevelSceneTest, CoinsFollowTheRewardNotification) {
    LevelScene* map = openMap(LEVEL_TYPE_BACK);
    store().setIntegerForKey("Coin", 250);
    // The amount is stored first because the notification carries none, and the label has to show
    // 250 once it is posted.
    engine::NotificationCenter::getInstance().postNotification("_coin_reward");
    EXPECT_EQ(map->coinLabel->getString(), "250");
}

}  // namespace

// The side buttons keep their place under the top bar whatever the screen's
// height, so on tall phones they do not float over the level road.
TEST_F(LevelSceneTest, TheSideButtonsStayUnderTheTopBarOnTallScreens) {
    const char* paths[] = {"Node_1/popBg_1", "Node_1/Button_4", "Node_1/Button_8", "Node_1/Button_10",
                           "Node_1/Button_9", "Node_1/Button_6"};
    std::map<std::string, float> fromTop;
    // The 800 by 1280 frame must come first, since its distances are the reference that the taller
    // frame is compared with.
    for (engine::Size frame : {engine::Size(800, 1280), engine::Size(1080, 2340)}) {
        // The size is set before the map opens, so that the layout is built for the new visible
        // height.
        engine::Director::getInstance().setFrameSize(frame);
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        LevelScene* map = openMap(LEVEL_TYPE_BACK);
        for (const char* path : paths) {
            std::vector<engine::Node*> found = runner::findByNamePath(*map, path);
            ASSERT_EQ(found.size(), 1u) << path;
            const engine::Size size = found.front()->getContentSize();
            // Measures from the top of the visible area down to the centre of the node. A button
            // tied to the bottom would give a larger distance on the taller screen.
            const float below = visible.height -
                                engine::Widget::nodeToScreen(*found.front(), engine::Vec2(size.width / 2, size.height / 2)).y;
            if (frame.height == 1280) {
                fromTop[path] = below;
            } else {
                EXPECT_NEAR(below, fromTop[path], 1.0f) << path;
            }
        }
        map->removeFromParent();
    }
    // The director is shared by the whole test process, so the usual size is put back for the
    // tests that follow.
    engine::Director::getInstance().setFrameSize(engine::Size(800, 1280));
}
