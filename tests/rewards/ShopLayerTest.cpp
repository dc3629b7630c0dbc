/*
 * Opens the shop on the fixture's opener and drives it with taps, simulated seconds and advert
 * answers. The results are read back from the store, the SDK call log, the sound log and the node
 * tree. Availability and reward answers enter through the Java callback functions, so they take
 * the path a device would use. Reading a log with takeSdkCalls or takeSounds also empties it, so a
 * test drains both just before the step it measures.
 */
#include "rewards/ShopLayer.h"

#include "engine/scene/Director.h"
#include "platform/SDKNativeEntries.h"
#include "rewards/GetRewardLayers.h"
#include "rewards/GuangGaoVideoLayer.h"
#include "tests/rewards/DialogFixture.h"

namespace {

class ShopLayerTest : public DialogFixture {
protected:
    // Type 0 gets tag 0 and any other type tag 2. The opener owns the shop once it is added, so
    // the returned pointer is good only until the shop closes.
    ShopLayer* open(int type) {
        ShopLayer* shop = ShopLayer::createWithType(type);
        opener_->addChild(shop, 10000, type == 0 ? 0 : 2);
        return shop;
    }
    // The count is stored together with the day it belongs to. 68 is the zero-based day of a
    // common year: 31 + 28 + 9.
    void watchedToday(int videos) {
        store().setIntegerForKey("LastVideoDay", 68);  // 10 March
        store().setIntegerForKey("watchTimes", videos);
    }
    // The first two arguments are the JNI environment and class, which a test can leave null. An
    // answer of 1 means a video is ready, 0 that none is.
    static void videoAvailable(int answer) { Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, answer, 0); }
    // Judges by the pictures first: both the button image and the mark must be grey, and a missing
    // mark counts as not grey. The flag and the touch state are then held against that, so a
    // half-greyed button fails wherever it is used.
    static bool greyed(ShopLayer* shop) {
        auto* video = find<engine::Button>(shop, "Panel_1/Button_2");
        auto* mark = find<engine::Sprite>(shop, "Button_2/vedio");
        const bool looksGrey = endsWith(normalImage(video), "FREEgray.png") && mark && mark->getTexture() &&
                               endsWith(mark->getTexture()->getPath(), "AVgray.png");
        EXPECT_EQ(shop->isVideoGreyed(), looksGrey);
        EXPECT_EQ(video->isTouchEnabled(), !looksGrey);
        return looksGrey;
    }
};

TEST_F(ShopLayerTest, OpeningAsksForACoinVideo) {
    open(0);
    EXPECT_EQ(takeSdkCalls(), (Calls{"hasNative(0)", "hasVideo(0)"}));
    EXPECT_TRUE(played(takeSounds(), "Sounds/targetdown.mp3"));
}

TEST_F(ShopLayerTest, TheVideoButtonGreysWhenNoVideoCanBeWatched) {
    // The last row shows the daily limit outweighing a good answer: with answer 1 the button stays
    // lit after 2 videos but greys after 3.
    const struct {
        const char* name;
        int answer;
        int watched;
        bool grey;
    } cases[] = {
        {"available", 1, 2, false},
        {"not available", 0, 0, true},
        {"available but three watched today", 1, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh store and opener. Tearing down first keeps the calls paired,
        // since the framework has already run SetUp once and will run TearDown after the loop.
        TearDown();
        SetUp();
        watchedToday(c.watched);
        ShopLayer* shop = open(0);
        EXPECT_FALSE(greyed(shop)) << "until the answer comes";
        videoAvailable(c.answer);
        EXPECT_EQ(greyed(shop), c.grey);
    }
}

TEST_F(ShopLayerTest, TheThirdVideoGreysTheButtonAtOnceAndTheShopStays) {
    // One video short of the limit of three, so the reward below takes watchTimes from 2 to 3 and
    // the coins from 7 to 12.
    watchedToday(2);
    store().setIntegerForKey("Coin", 7);
    ShopLayer* shop = open(0);
    videoAvailable(1);
    takeSdkCalls();
    takeSounds();
    auto* video = find<engine::Button>(shop, "Panel_1/Button_2");
    const float scale = video->getScale();
    tap(video);
    EXPECT_EQ(takeSdkCalls(), Calls{"showVideo(0)"});
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"Sounds/press.wav", "Sounds/buttonUp.mp3"}));
    seconds(0.2f);
    EXPECT_FLOAT_EQ(video->getScale(), scale) << "the video button does not swell";

    // The reward is handled inside this call: the store, the new dialog and the grey button are
    // checked with no time passing in between.
    Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, 1, 0);
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 12);
    EXPECT_EQ(store().getIntegerForKey("watchTimes", 0), 3);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(video,video_coin)"});
    ASSERT_NE(openedOn<GetRewardLayers>(shop), nullptr);
    EXPECT_EQ(openedOn<GetRewardLayers>(shop)->getLocalZOrder(), 1000);
    EXPECT_TRUE(greyed(shop));
    seconds(5);
    EXPECT_EQ(openedOn<ShopLayer>(opener_), shop);

    // The video offer opened now finds the day's videos spent.
    GuangGaoVideoLayer* offer = GuangGaoVideoLayer::create();
    opener_->addChild(offer, 10000, 6);
    EXPECT_FALSE(find<engine::Button>(offer, "Panel_1/Button_1")->isTouchEnabled());
}

TEST_F(ShopLayerTest, BothTypesCloseButOnlyTheCoinBarsShopLocksItsButton) {
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        ShopLayer* shop = open(type);
        seconds(1);
        takeSounds();
        takeSdkCalls();
        auto* close = find<engine::Button>(shop, "Panel_1/Button_1");
        ASSERT_NE(close, nullptr);
        tap(close);
        EXPECT_EQ(takeSdkCalls(), Calls{"hasNative(0)"});
        const std::vector<std::string> sounds = takeSounds();
        EXPECT_EQ(played(sounds, "Sounds/targetUp.mp3"), type == 0);
        EXPECT_TRUE(played(sounds, "Sounds/buttonUp.mp3")) << "the common feedback either way";
        EXPECT_EQ(close->isTouchEnabled(), type == 1);
        // A second tap during the closing motion must be taken without upsetting the removal, so
        // the opener still has to end up empty.
        if (type == 1) {
            seconds(0.1f);
            EXPECT_TRUE(tap(close)) << "still touchable while it closes";
        }
        seconds(0.8f);
        EXPECT_EQ(openedOn<ShopLayer>(opener_), nullptr);
        EXPECT_EQ(opener_->getChildrenCount(), 0u);
    }
}

TEST_F(ShopLayerTest, ItsPiecesSlideInAroundTheLayoutAndLeaveUpwards) {
    ShopLayer* shop = open(0);
    const float w = 800, h = engine::Director::getInstance().getVisibleSize().height;
    seconds(0.25f);
    std::vector<engine::Sprite*> pieces;
    for (engine::Node* child : shop->getChildren()) {
        // The z range 1 to 14 picks out the sliding sprites and leaves out the layout and whatever
        // else the shop holds. The indexes below rely on the children coming in z order.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && child->getLocalZOrder() <= 14 &&
                                                                 child->getLocalZOrder() > 0)
            pieces.push_back(sprite);
    }
    ASSERT_EQ(pieces.size(), 4u);  // background (1), two sides (2), top (14)
    auto at = [](engine::Node* node, float x, float y) {
        EXPECT_NEAR(node->getPositionX(), x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), y, 1e-3);
    };
    at(pieces[0], 0, 0);
    // The sides are drawn at half width, the left one mirrored by its negative scale. With a width
    // of 200 they rest at x 95 and 705 on the 800 wide screen.
    const float side = pieces[1]->getContentSize().width;
    at(pieces[1], side / 2 - 5, 0);
    EXPECT_FLOAT_EQ(pieces[1]->getScaleX(), -0.5f);
    at(pieces[2], w - side / 2 + 5, 0);
    at(pieces[3], 0, h);
    EXPECT_EQ(pieces[3]->getLocalZOrder(), 14);
    EXPECT_FLOAT_EQ(shop->getChildByName("Layer")->getPositionY(), 10);

    shop->onClose();
    // Long enough for the pieces to reach y 2000, yet short of the 0.8 seconds after which the
    // shop is gone. The pieces are plain pointers into the shop and must not be read after that.
    seconds(0.76f);
    for (engine::Sprite* piece : pieces) EXPECT_NEAR(piece->getPositionY(), 2000, 1e-3);
    at(pieces[1], side / 2 - 5, 2000);
}

TEST_F(ShopLayerTest, WithANativeAdvertTheCloseButtonWaitsForIt) {
    store().setIntegerForKey("CURR_LEVEL", 8);
    nativeReady({0});
    ShopLayer* shop = open(1);
    auto* close = find<engine::Button>(shop, "Panel_1/Button_1");
    EXPECT_FALSE(close->isTouchEnabled());
    takeSdkCalls();
    // The advert is due about one second after opening: nothing may happen by 0.95 and it must
    // have been shown by 1.05. The close button unlocks with it.
    seconds(0.95f);
    EXPECT_TRUE(takeSdkCalls().empty());
    seconds(0.1f);
    EXPECT_EQ(takeSdkCalls(), Calls{"showNative(0)"});
    EXPECT_TRUE(close->isTouchEnabled());
    tap(close);
    EXPECT_EQ(takeSdkCalls(), (Calls{"hasNative(0)", "hideNative(0)"}));
    seconds(0.8f);
    EXPECT_EQ(opener_->getChildrenCount(), 0u);
}

}  // namespace

// The close button hangs from the awning at the top of the screen on tall
// phones too, not halfway down the shop.
TEST_F(ShopLayerTest, TheCloseButtonStaysUnderTheAwningOnTallScreens) {
    // Set by the first frame size and compared by the second, so the 1280 high frame has to come
    // first in the list.
    float fromTop = 0;
    for (engine::Size frame : {engine::Size(800, 1280), engine::Size(1080, 2340)}) {
        engine::Director::getInstance().setFrameSize(frame);
        const float h = engine::Director::getInstance().getVisibleSize().height;
        ShopLayer* shop = open(0);
        seconds(1.0f);
        auto* close = find<engine::Button>(shop, "Panel_1/Button_1");
        ASSERT_NE(close, nullptr);
        const engine::Size size = close->getContentSize();
        // Screen y grows upwards, so subtracting from the visible height gives the distance of the
        // button's centre from the top edge.
        const float below = h - engine::Widget::nodeToScreen(*close, engine::Vec2(size.width / 2, size.height / 2)).y;
        if (frame.height == 1280) {
            fromTop = below;
            EXPECT_GT(below, 0.f);
        } else {
            EXPECT_NEAR(below, fromTop, 1.0f);
        }
        shop->removeFromParent();
    }
    // The director is shared by the whole process, so the usual frame size is put back for the
    // tests that follow.
    engine::Director::getInstance().setFrameSize(engine::Size(800, 1280));
}
