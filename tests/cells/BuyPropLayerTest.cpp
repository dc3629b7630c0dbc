/*
 * Opens the booster purchase dialog on a host layer and follows a purchase through its effects:
 * coins and booster counts in the store, the reward or shop dialog on the host, the calls recorded
 * on the Java side and the coin notification. Tests either call buy directly or tap a button
 * through the event dispatcher. The open helper discards the calls made while the dialog is built,
 * so later checks see those of the purchase. A refused purchase must leave coins and boosters as
 * they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cells/AnimationPool.h"
#include "cells/BuyPropLayer.h"
#include "cells/CellArt.h"
#include "engine/base/NotificationCenter.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "platform/SimulatedJavaSide.h"
#include "rewards/GetRewardLayers.h"
#include "rewards/ShopLayer.h"
#include "tests/platform/SdkTestSupport.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using Calls = std::vector<std::string>;

/// The dialog on a level's host layer, as a booster slot opens it.
class BuyPropLayerTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
        host_ = engine::Layer::create();
        runEmptyScene()->addChild(host_);
        // The pool's host is the same layer that holds the dialog, and onHost searches that layer
        // for whatever a purchase opens.
        AnimationPool::getInstance()->host = host_;
        engine::NotificationCenter::getInstance().addObserver(this, "_coin_reward", [this](engine::Ref*) { ++coinPosts_; });
    }
    void TearDown() override {
        // The observer captures this and the pool is a singleton, so both links are cut here,
        // before the base class tears down; otherwise they would point at a finished test and its
        // layer.
        engine::NotificationCenter::getInstance().removeObserver(this, "_coin_reward");
        AnimationPool::getInstance()->host = nullptr;
        ProgressFixture::TearDown();
    }
    BuyPropLayer* open(BUY_PROP_TYPE type) {
        BuyPropLayer* dialog = BuyPropLayer::createWithType(type);
        host_->addChild(dialog, 50000);
        // Building the dialog asks the Java side about a video. Taking the calls here empties the
        // record, so a test can compare the purchase's calls exactly.
        takeSdkCalls();
        return dialog;
    }
    template <class T>
    std::vector<T*> onHost() const {
        // Looks at direct children and matches derived types too. The result is in child order.
        std::vector<T*> out;
        for (engine::Node* child : host_->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) out.push_back(found);
        return out;
    }
    /// A finger down and up on the middle of the node, once the opening
    /// animation has settled.
    void tap(engine::Node* node) {
        // The frames must run before the position is read, since the opening animation still moves
        // the node and a touch worked out earlier could miss it.
        runFrames(70);
        engine::Size size = node->getContentSize();
        engine::Vec2 at = node->convertToWorldSpace({size.width / 2.f, size.height / 2.f});
        auto& events = engine::Director::getInstance().getEventDispatcher();
        // Both phases carry the same touch id and the same point, so the button sees one press and
        // release without a drag.
        events.dispatchTouch(engine::TouchPhase::Began, 1, at);
        events.dispatchTouch(engine::TouchPhase::Ended, 1, at);
    }
    /// The picture in a holder (the label beside it left out).
    static std::string firstPicture(engine::Node* holder) {
        // A missing holder or a holder without a picture gives an empty string, so the comparison
        // fails with a readable message instead of crashing.
        if (holder)
            for (engine::Node* child : holder->getChildren())
                if (CellArt::contentName(child).ends_with(".png")) return CellArt::contentName(child);
        return "";
    }

    engine::Layer* host_ = nullptr;
    int coinPosts_ = 0;
};

TEST_F(BuyPropLayerTest, EachTypeShowsItsBoosterAndPrices) {
    struct Case {
        BUY_PROP_TYPE type;
        const char* picture;
        const char* one;
        const char* three;
    };
    // Three at once cost less than three single ones: 500 against 600, 1000 against 1200 and 750
    // against 840.
    const Case cases[] = {
        {BUY_PROP_COLOR, "colorBall.png", "200", "500"},
        {BUY_PROP_VINE, "Vine.png", "400", "1000"},
        {BUY_PROP_BOMB, "Bomb.png", "280", "750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Created directly, not through open, which would throw away the video questions that are
        // counted after the loop.
        BuyPropLayer* dialog = BuyPropLayer::createWithType(c.type);
        ASSERT_NE(dialog->button1, nullptr);
        ASSERT_NE(dialog->button2, nullptr);
        ASSERT_NE(dialog->button3, nullptr);
        EXPECT_EQ(CellArt::labelText(dialog->priceOne), c.one);
        EXPECT_EQ(CellArt::labelText(dialog->priceThree), c.three);
        EXPECT_EQ(firstPicture(dialog->node1), c.picture);
        EXPECT_EQ(firstPicture(dialog->node3), c.picture);
        EXPECT_EQ(dialog->getType(), c.type);
    }
    EXPECT_EQ(takeSdkCalls(), (Calls{"hasVideo(5)", "hasVideo(5)", "hasVideo(5)"}));
}

TEST_F(BuyPropLayerTest, TooFewCoinsOpenTheShopAndTheDialogStays) {
    // One coin short of the 750 that three bombs cost, the closest refusal possible.
    store().setIntegerForKey("Coin", 749);
    BuyPropLayer* dialog = open(BUY_PROP_BOMB);
    EXPECT_FALSE(dialog->buy(3));
    std::vector<ShopLayer*> shops = onHost<ShopLayer>();
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getType(), 1);
    // The dialog sits at 50000, so the shop at 200000 covers it without replacing it.
    EXPECT_EQ(shops[0]->getLocalZOrder(), 200000);
    EXPECT_EQ(shops[0]->getTag(), 2);
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 749);
    EXPECT_EQ(store().getIntegerForKey("PROP_BOMB", 0), 0);
    EXPECT_TRUE(onHost<GetRewardLayers>().empty());
    // Only the shop's own questions (its video and native advert) reach the
    // Java side: nothing is reported as bought.
    for (const std::string& call : takeSdkCalls()) EXPECT_EQ(call.rfind("has", 0), 0u) << call;
    EXPECT_EQ(coinPosts_, 0);
    EXPECT_EQ(dialog->getParent(), host_);
}

TEST_F(BuyPropLayerTest, ExactCoinsBuyThreeThroughTheRewardDialog) {
    // Exactly the price must be enough: 750 - 750 leaves 0, and the one bomb already owned becomes
    // 1 + 3 = 4.
    store().setIntegerForKey("Coin", 750);
    store().setIntegerForKey("PROP_BOMB", 1);
    BuyPropLayer* dialog = open(BUY_PROP_BOMB);
    // Released on the three-booster button, as a player would.
    tap(dialog->button2);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store().getIntegerForKey("Coin", -1), 0);
    EXPECT_EQ(store().getIntegerForKey("PROP_BOMB", 0), 4);
    EXPECT_EQ(coinPosts_, 1);
    std::vector<GetRewardLayers*> rewards = onHost<GetRewardLayers>();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->getKind(), REWARD_BOMB);
    EXPECT_EQ(rewards[0]->getAmount(), 3);
    EXPECT_EQ(rewards[0]->getLocalZOrder(), 200000);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(buy,bomb)"});
    EXPECT_TRUE(onHost<ShopLayer>().empty());
    EXPECT_EQ(dialog->getParent(), host_) << "open for another purchase";

    // One more for the rest: none left now.
    EXPECT_FALSE(dialog->buy(1));
    // With 0 coins left even the single price of 280 is out of reach, so this time the shop opens.
    EXPECT_EQ(onHost<ShopLayer>().size(), 1u);
}

TEST_F(BuyPropLayerTest, OneOfEachTypeForItsPrice) {
    struct Case {
        BUY_PROP_TYPE type;
        const char* key;
        const char* analytics;
        int price;
    };
    const Case cases[] = {
        {BUY_PROP_COLOR, "PROP_COLOR", "UMUserAgent(buy,color)", 200},
        {BUY_PROP_VINE, "PROP_VINE", "UMUserAgent(buy,vine)", 400},
        {BUY_PROP_BOMB, "PROP_BOMB", "UMUserAgent(buy,bomb)", 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Coins are topped up in each round, so one price is taken from 1000 at a time: a bomb
        // leaves 720. The dialogs of earlier rounds stay on the host and must not interfere.
        store().setIntegerForKey("Coin", 1000);
        BuyPropLayer* dialog = open(c.type);
        EXPECT_TRUE(dialog->buy(1));
        EXPECT_EQ(store().getIntegerForKey("Coin", 0), 1000 - c.price);
        EXPECT_EQ(store().getIntegerForKey(c.key, 0), 1);
        EXPECT_EQ(takeSdkCalls(), Calls{c.analytics});
    }
}

TEST_F(BuyPropLayerTest, CloseButtonPlaysTheClosingAndRemovesTheDialog) {
    BuyPropLayer* dialog = open(BUY_PROP_VINE);
    tap(dialog->button3);
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_FALSE(dialog->button3->isTouchEnabled());
    // Far more than the price, so the refusal below can come just from the closing state and not
    // from a lack of coins.
    store().setIntegerForKey("Coin", 5000);
    EXPECT_FALSE(dialog->buy(3)) << "nothing is sold while it closes";
    // The dialog is still on the host after 25 frames and gone after 35, so its removal waits for
    // the closing animation.
    runFrames(25);
    EXPECT_EQ(onHost<BuyPropLayer>().size(), 1u);
    runFrames(10);
    EXPECT_TRUE(onHost<BuyPropLayer>().empty());
}

}  // namespace
