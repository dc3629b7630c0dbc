/*
 * Checks the seven-day reward dialog from opening to closing. Opening it pays the day's reward
 * into the store at once and moves continueDay on; the animation and the reward dialogs that
 * follow only show what was paid. LastDailyDay decides whether an opening pays at all, so the
 * tests change the clock or that key to get another claim. Closing leads on to the start dialog of
 * the next level.
 */
#include "rewards/DailyLayer.h"

#include "engine/anim/Timeline.h"
#include "level_ui/StartLayer.h"
#include "rewards/GetRewardLayers.h"
#include "tests/rewards/RewardsFixture.h"

namespace {

class DailyLayerTest : public RewardsFixture {
protected:
    DailyLayer* open() {
        DailyLayer* dialog = DailyLayer::create();
        map_->addChild(dialog, 10000, 4);
        return dialog;
    }
    // The layout's timeline is found as the action with tag -1; the result is null if the layout
    // or the action is missing.
    engine::Timeline* timelineOf(DailyLayer* dialog) const {
        engine::Node* layout = dialog->getChildByName("DailyScene");
        return layout ? dynamic_cast<engine::Timeline*>(layout->getActionByTag(-1)) : nullptr;
    }
    // Entry k - 1 stands for day k.
    std::vector<bool> marks() const {
        std::vector<bool> shown;
        for (int k = 1; k <= 7; ++k) shown.push_back(count("stepmain_1/day" + std::to_string(k)) == 1);
        return shown;
    }
    int props(const char* key) const { return store().getIntegerForKey(key, 0); }
};

}  // namespace

TEST_F(DailyLayerTest, TheSeventhDayGivesABombAndFiveCoinsThenTheCycleStartsAgain) {
    store().setIntegerForKey("continueDay", 6);
    DailyLayer* dialog = open();
    EXPECT_TRUE(dialog->claimedHere);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, true, true, true, true}));
    // Both rewards are in the store at once, before anything is shown.
    EXPECT_EQ(props("PROP_BOMB"), 1);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(props("continueDay"), 7);
    // 10 March is day 69 of the year and has mark 68, counted from 0. It is stored one higher, so
    // 1 January gives 1 and 0 stays free for "never".
    EXPECT_EQ(props("LastDailyDay"), 68 + 1) << "10 March is day mark 68";
    EXPECT_EQ(props("LOGIN_ACHIEVE"), 1);
    EXPECT_TRUE(all<GetRewardLayers>().empty());
    // Drops the calls made so far, so the comparison below sees only those of the animation.
    takeSdkCalls();

    runFrames(95);  // the claim's animation and its analytics
    EXPECT_EQ(takeSdkCalls(), (std::vector<std::string>{"UMUserAgent(daily,prop_bomb_1)", "UMUserAgent(daily,5)"}));
    runFrames(95);  // 1.5 s later the first reward shows, the second 3 s after it
    ASSERT_EQ(all<GetRewardLayers>().size(), 1u);
    EXPECT_EQ(all<GetRewardLayers>().front()->getKind(), REWARD_BOMB);
    runFrames(180);
    // The first reward dialog may or may not be gone by now, so only the newest one is looked at.
    ASSERT_FALSE(all<GetRewardLayers>().empty());
    EXPECT_EQ(all<GetRewardLayers>().back()->getKind(), REWARD_COIN);
    EXPECT_EQ(coins(), 5) << "shown, not paid again";

    dialog->removeFromParent();
    setClock("2019-03-11T09:00:00");
    open();
    EXPECT_EQ(coins(), 10) << "day 1 again: 5 coins";
    EXPECT_EQ(props("PROP_BOMB"), 1);
    EXPECT_EQ(props("continueDay"), 1);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, false, false, false, false}));
}

TEST_F(DailyLayerTest, OpenedTwiceInADayTheSecondTimeGivesNothing) {
    store().setIntegerForKey("continueDay", 2);
    open()->removeFromParent();  // taken away before its animation: still paid
    EXPECT_EQ(props("PROP_COLOR"), 1);
    EXPECT_EQ(props("continueDay"), 3);
    // Four seconds are long enough for the rewards of a dialog that is still open; one that was
    // removed shows none.
    runFrames(60 * 4);
    EXPECT_TRUE(all<GetRewardLayers>().empty());

    DailyLayer* again = open();
    EXPECT_FALSE(again->claimedHere);
    EXPECT_EQ(props("PROP_COLOR"), 1);
    EXPECT_EQ(props("continueDay"), 3);
    EXPECT_EQ(props("LOGIN_ACHIEVE"), 1);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, false, false, false, false}));
    runFrames(95);
    engine::Timeline* timeline = timelineOf(again);
    ASSERT_NE(timeline, nullptr);
    EXPECT_FALSE(timeline->isPlaying());
    // Each further day is 60 frames on from 140, so the third is at 140 + 60 * 2 = 260.
    EXPECT_EQ(timeline->getCurrentFrame(), 140 + 60 * 2) << "held on the third day taken";
    EXPECT_TRUE(all<GetRewardLayers>().empty());
}

TEST_F(DailyLayerTest, EachDayOfTheCycle) {
    struct Case {
        const char* key;
        int amount;
    };
    const Case cases[7] = {{"Coin", 5},     {"Coin", 10},      {"PROP_COLOR", 1}, {"PROP_BOMB", 1},
                           {"PROP_VINE", 1}, {"PROP_COLOR", 1}, {"PROP_BOMB", 1}};
    // The passes build on each other: continueDay is left as the last pass stored it, so pass w
    // opens day w + 1.
    for (int w = 0; w < 7; ++w) {
        SCOPED_TRACE(w);
        // Some keys come up twice, so the amount starts from 0: without this, day 2 would read 15
        // coins instead of 10.
        store().setIntegerForKey(cases[w].key, 0);
        // The clock stays on one date, so the last claim has to be forgotten for the next opening
        // to pay.
        store().setIntegerForKey("LastDailyDay", 0);
        open()->removeFromParent();
        EXPECT_EQ(props(cases[w].key), cases[w].amount);
        EXPECT_EQ(props("continueDay"), w + 1);
    }
}

TEST_F(DailyLayerTest, ClosingOffersTheNextLevelAndAnAdvertAfterAClaim) {
    store().setIntegerForKey("CURR_LEVEL", 11);
    DailyLayer* dialog = open();
    tap("DailyScene/Panel_1/Button_1");
    runFrames(30);
    EXPECT_EQ(dialog->getParent(), map_) << "the close button waits for the reward";
    // The reward dialog takes every touch until it has gone.
    runFrames(60 * 3);
    // Steps single frames until the reward dialog is gone, for at most ten seconds, so a dialog
    // that never closes fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 10 && !all<GetRewardLayers>().empty(); ++frame) runFrames(1);
    ASSERT_TRUE(all<GetRewardLayers>().empty());
    takeSdkCalls();
    EXPECT_TRUE(tap("DailyScene/Panel_1/Button_1"));
    EXPECT_EQ(dialog->getParent(), map_) << "closes after its animation";
    runFrames(30);
    EXPECT_TRUE(all<DailyLayer>().empty());
    ASSERT_EQ(all<StartLayer>().size(), 1u);
    // One above the stored 11.
    EXPECT_EQ(all<StartLayer>().front()->getLevel(), 12);
    EXPECT_EQ(all<StartLayer>().front()->getTag(), 1);
    EXPECT_EQ(takeSdkCalls(), std::vector<std::string>{"showInters(1)"});
}
