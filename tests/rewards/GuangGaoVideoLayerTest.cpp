/*
 * Checks the dialog that offers coins for watching a video. Tapping the watch button only sends a
 * request to the Java side; the payment happens when the answer arrives through the native entry
 * point. The silent Java side never answers, so the tests call that entry themselves, either with
 * the dialog open or after it has gone. The count of videos is kept together with the day it
 * belongs to.
 */
#include "rewards/GuangGaoVideoLayer.h"

#include "platform/SDKNativeEntries.h"
#include "rewards/GetRewardLayers.h"
#include "tests/rewards/DialogFixture.h"

namespace {

class GuangGaoVideoLayerTest : public DialogFixture {
protected:
    GuangGaoVideoLayer* open() {
        GuangGaoVideoLayer* dialog = GuangGaoVideoLayer::create();
        opener_->addChild(dialog, 10000, 6);
        return dialog;
    }
    // 10 March is day 68 of the year: today's video count.
    void watchedToday(int videos) {
        // The day counts from zero: 31 + 28 + 9 = 68 for 10 March in a year without a 29 February.
        store().setIntegerForKey("LastVideoDay", 68);
        store().setIntegerForKey("watchTimes", videos);
    }
};

TEST_F(GuangGaoVideoLayerTest, AWatchedVideoGivesFiveCoinsThenTheDialogCloses) {
    watchedToday(1);
    store().setIntegerForKey("Coin", 20);
    GuangGaoVideoLayer* dialog = open();
    auto* watch = find<engine::Button>(dialog, "Panel_1/Button_1");
    auto* close = find<engine::Button>(dialog, "Panel_1/guanbi");
    ASSERT_TRUE(watch && close);
    tap(watch);
    EXPECT_EQ(takeSdkCalls(), Calls{"showVideo(0)"});
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 20) << "nothing before the video has been watched";

    // Stands in for Java's answer. It pays 5 coins (20 + 5 = 25) and raises the day's count from 1
    // to 2.
    Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, 1, 0);
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 25);
    EXPECT_EQ(store().getIntegerForKey("watchTimes", 0), 2);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(video,video_coin)"});
    // The reward is a child of the offer, not of the opener, so it leaves together with it.
    auto* reward = openedOn<GetRewardLayers>(dialog);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getLocalZOrder(), 1000);
    // Both buttons are locked during the reward, so neither a second video nor an early close can
    // cut in.
    EXPECT_FALSE(watch->isTouchEnabled());
    EXPECT_FALSE(close->isTouchEnabled());

    seconds(3.3f);
    EXPECT_EQ(openedOn<GuangGaoVideoLayer>(opener_), dialog) << "3 s of reward, then the close animation";
    seconds(0.2f);
    EXPECT_EQ(opener_->getChildrenCount(), 0u);
}

TEST_F(GuangGaoVideoLayerTest, AfterTheDaysThirdVideoTheWatchButtonIsSpent) {
    watchedToday(3);
    GuangGaoVideoLayer* dialog = open();
    auto* watch = find<engine::Button>(dialog, "Panel_1/Button_1");
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->isTouchEnabled());
    EXPECT_TRUE(endsWith(normalImage(watch), "watch.png")) << normalImage(watch);
    // The tap is sent all the same; the empty list shows that no video was requested, nor any
    // other call made since SetUp.
    tap(watch);
    EXPECT_TRUE(takeSdkCalls().empty());
}

TEST_F(GuangGaoVideoLayerTest, TheCloseButtonClosesOnce) {
    GuangGaoVideoLayer* dialog = open();
    EXPECT_TRUE(played(takeSounds(), "Sounds/targetdown.mp3"));
    auto* close = find<engine::Button>(dialog, "Panel_1/guanbi");
    tap(close);
    EXPECT_TRUE(played(takeSounds(), "Sounds/targetUp.mp3"));
    EXPECT_FALSE(close->isTouchEnabled());
    seconds(0.45f);
    EXPECT_EQ(opener_->getChildrenCount(), 0u);
}

TEST_F(GuangGaoVideoLayerTest, AVideoAnswerAfterTheDialogClosedStillPays) {
    GuangGaoVideoLayer* dialog = open();
    tap(dialog, "Panel_1/Button_1");
    seconds(6);  // the loading overlay has gone; the player closes the offer
    tap(dialog, "Panel_1/guanbi");
    seconds(0.5f);
    // Stops the test here if the offer is still open, because the answer would then take the
    // ordinary path.
    ASSERT_EQ(openedOn<GuangGaoVideoLayer>(opener_), nullptr);
    Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, 1, 0);
    // The fresh store starts at zero, so the payment and the count do not depend on a living
    // dialog.
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 5);
    EXPECT_EQ(store().getIntegerForKey("watchTimes", 0), 1);
}

}  // namespace
