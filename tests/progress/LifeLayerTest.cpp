/*
 * Opens the lives dialog over an empty scene, calls its handlers directly and checks what follows.
 * The tests play the SDK's part: they send its answers through the Java_com_quorvane entry points
 * and read the requests the dialog made with takeSdkCalls(). Results are looked for in the store,
 * in LifeSystem and among the map's children, where follow-up dialogs appear too. Stored values
 * have to be written before the handler that reads them runs, and closing takes frames, so
 * runFrames() comes before a check that the dialog has gone.
 */
#include "progress/LifeLayer.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/FileUtils.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKNativeEntries.h"
#include "platform/SimulatedJavaSide.h"
#include "rewards/GuangGaoLayer.h"
#include "rewards/GuangGaoVideoLayer.h"
#include "rewards/ShopLayer.h"
#include "tests/platform/SdkTestSupport.h"
#include "tests/progress/ProgressFixture.h"

using Calls = std::vector<std::string>;

class LifeLayerTest : public ProgressFixture {
protected:
    // The table-driven tests call TearDown() and SetUp() again for each row, so this has to stay
    // repeatable. The base set-up comes first, and map_ is renewed with the scene.
    void SetUp() override {
        ProgressFixture::SetUp();
        SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
        map_ = runEmptyScene();
    }

    // Opening already sends a request to the SDK. A test that cares about later requests calls
    // takeSdkCalls() after this to empty the record.
    LifeLayer* openFromMap() {
        LifeLayer* dialog = LifeLayer::create();
        map_->addChild(dialog, 10000, 2);
        return dialog;
    }

    // Looks at direct children only and returns the first match in child order, or null if there
    // is none. Null is how the tests see that a dialog has closed or never opened.
    template <class T>
    T* openedOnMap() const {
        for (engine::Node* child : map_->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    engine::Scene* map_ = nullptr;
};

TEST_F(LifeLayerTest, WithoutItsLayoutATapCloses) {
    // With a life left, closing leads to no further offer, so the tap has a single effect to
    // check.
    store().setIntegerForKey("life", 2);
    // No content at all: the dialog's layout cannot be found.
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The dialog looks for its layout while it is being created, so the root has to change before
    // openFromMap(). It is restored straight afterwards, before the rest of the test runs.
    files.setBuiltContentRoot(std::string(BUBBLE_SOURCE_DIR) + "/tests/no-such-content");
    openFromMap();
    files.resetRoots();
    auto& events = engine::Director::getInstance().getEventDispatcher();
    // The dialog has to claim the Began touch. The Ended touch uses the same id, so both form one
    // tap.
    EXPECT_TRUE(events.dispatchTouch(engine::TouchPhase::Began, 1, {400, 640}));
    events.dispatchTouch(engine::TouchPhase::Ended, 1, {400, 640});
    runFrames(30);
    EXPECT_EQ(openedOnMap<LifeLayer>(), nullptr);
}

TEST_F(LifeLayerTest, OpeningAsksForALivesVideo) {
    openFromMap();
    // This dialog asks with 1, while the shop asks with 0 in the test on too few coins.
    EXPECT_EQ(takeSdkCalls(), Calls{"hasVideo(1)"});
}

TEST_F(LifeLayerTest, AnAvailableVideoIsOfferedOnlyWithinTheDailyLimit) {
    LifeLayer* dialog = openFromMap();
    Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, 1, 0);
    EXPECT_TRUE(dialog->videoOffered);

    // The first dialog is still open on the map. The answer 0 arrives after the second one has
    // opened and has to reach that one.
    LifeLayer* second = openFromMap();
    Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, 0, 0);
    EXPECT_FALSE(second->videoOffered);
}

TEST_F(LifeLayerTest, TooFewCoinsOpenTheShopAndChangeNothingElse) {
    // One coin short: five lives cost 250, as the next test shows when 300 coins become 50.
    store().setIntegerForKey("Coin", 249);
    store().setIntegerForKey("life", 0);
    LifeLayer* dialog = openFromMap();
    takeSdkCalls();
    dialog->onBuyFiveLives();
    ShopLayer* shop = openedOnMap<ShopLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getType(), 1);
    // Above the lives dialog, which openFromMap() adds at 10000.
    EXPECT_EQ(shop->getLocalZOrder(), 99999);
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 249);
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 0);
    EXPECT_EQ(takeSdkCalls(), (Calls{"hasNative(0)", "hasVideo(0)"})) << "only the shop's own questions";
    EXPECT_EQ(dialog->getParent(), map_) << "the dialog stays";
}

TEST_F(LifeLayerTest, FiveLivesForCoinsThenTheNextLevelIsOffered) {
    store().setIntegerForKey("Coin", 300);
    store().setIntegerForKey("life", 0);
    // The stored number is the last level won, so level 13 is the one offered at the end.
    store().setIntegerForKey("CURR_LEVEL", 12);
    LifeLayer* dialog = openFromMap();
    takeSdkCalls();
    dialog->onBuyFiveLives();
    // Coins, lives and the report are checked before any frame runs: the purchase takes effect at
    // once, and only the closing waits for the reward to be shown.
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 50);
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 5);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(buy,Life_5)"});

    // At 60 frames a second this is 4 s. The dialog has to close within the next 20 frames, that
    // is between frame 240 and frame 260.
    runFrames(60 * 4);
    EXPECT_EQ(openedOnMap<LifeLayer>(), dialog) << "still showing the reward";
    runFrames(20);
    EXPECT_EQ(openedOnMap<LifeLayer>(), nullptr);
    StartLayer* start = openedOnMap<StartLayer>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getLevel(), 13);
    EXPECT_EQ(start->getTag(), 1);
}

TEST_F(LifeLayerTest, TwoHoursForCoinsStartAnUnlimitedPeriod) {
    // Exactly the price, so the purchase also has to work when it leaves nothing over.
    store().setIntegerForKey("Coin", 400);
    LifeLayer* dialog = openFromMap();
    // Set after opening, because the choice of what to open next is made when the dialog closes.
    dialog->fromLevel = true;
    takeSdkCalls();
    dialog->onBuyTwoHours();
    // The default of -1 keeps a missing key from passing as a balance of zero.
    EXPECT_EQ(store().getIntegerForKey("Coin", -1), 0);
    // False means that an unlimited period is running.
    EXPECT_FALSE(LifeSystem::getInstance()->isTimeOne);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(buy,Life_2hour)"});
    runFrames(60 * 5);
    EXPECT_EQ(openedOnMap<LifeLayer>(), nullptr);
    EXPECT_EQ(openedOnMap<StartLayer>(), nullptr) << "opened from a level: nothing else opens";
}

TEST_F(LifeLayerTest, AWatchedVideoGivesALifeAndCountsTowardsTheDailyLimit) {
    store().setIntegerForKey("life", 2);
    LifeLayer* dialog = openFromMap();
    takeSdkCalls();
    dialog->onWatchVideo();
    // The tap only requests the video. The life, the daily count and the report come with the
    // callback below, which takes 2 lives to 3 and the count from 0 to 1.
    EXPECT_EQ(takeSdkCalls(), Calls{"showVideo(1)"});
    Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, 1, 0);
    EXPECT_EQ(store().getIntegerForKey("lifeTimes", 0), 1);
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 3);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(video,life)"});
}

TEST_F(LifeLayerTest, ALateVideoAnswerStillGivesTheLife) {
    store().setIntegerForKey("life", 2);
    LifeLayer* dialog = openFromMap();
    dialog->onWatchVideo();
    runFrames(60 * 6);  // the overlay has gone; the player closes the dialog
    dialog->onClose();
    runFrames(30);
    ASSERT_EQ(openedOnMap<LifeLayer>(), nullptr);
    // Counted once the dialog has gone, so an action started for the reward and left running would
    // show up as a difference.
    const size_t actionsBefore = engine::Director::getInstance().getActionManager().size();
    Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, 1, 0);
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 3);
    // The reward is granted but never shown; nothing of it stays behind.
    runFrames(1);
    EXPECT_EQ(engine::Director::getInstance().getActionManager().size(), actionsBefore);
}

// The rows fix the order of the choice. A life left or a dialog opened from a level ends it at
// once. Otherwise an available video wins, then the next level, and the advert comes last, when
// level 280 is won and no level follows.
TEST_F(LifeLayerTest, ClosingWithoutLivesOffersAWayToGetOne) {
    enum Opened { NOTHING, VIDEO_OFFER, ADVERT_OFFER, START };
    const struct {
        const char* name;
        int lives;
        bool fromLevel;
        bool videoAvailable;
        int currLevel;
        Opened expected;
        int tag;
    } cases[] = {
        {"a video can be watched", 0, false, true, 12, VIDEO_OFFER, 6},
        {"no video, every level won", 0, false, false, 280, ADVERT_OFFER, 5},
        {"no video, the next level", 0, false, false, 12, START, 1},
        {"lives left", 1, false, true, 12, NOTHING, 0},
        {"opened from a level", 0, true, true, 12, NOTHING, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() for the test, so each row tears that down first
        // and starts on a fresh store and scene.
        TearDown();
        SetUp();
        store().setIntegerForKey("life", c.lives);
        store().setIntegerForKey("CURR_LEVEL", c.currLevel);
        LifeLayer* dialog = openFromMap();
        dialog->fromLevel = c.fromLevel;
        // The answer has to arrive between opening and closing, since onClose() chooses by it.
        Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, c.videoAvailable ? 1 : 0, 0);
        dialog->onClose();
        runFrames(30);
        EXPECT_EQ(openedOnMap<LifeLayer>(), nullptr);
        engine::Node* opened = nullptr;
        switch (c.expected) {
            // Counting all children also catches a follow-up dialog of a type not named here.
            case NOTHING: EXPECT_EQ(map_->getChildrenCount(), 0u); break;
            case VIDEO_OFFER: opened = openedOnMap<GuangGaoVideoLayer>(); break;
            case ADVERT_OFFER: opened = openedOnMap<GuangGaoLayer>(); break;
            case START:
                opened = openedOnMap<StartLayer>();
                // The null check comes first because the assertion on opened only follows after
                // the switch.
                if (opened) {
                    EXPECT_EQ(static_cast<StartLayer*>(opened)->getLevel(), c.currLevel + 1);
                }
                break;
        }
        if (c.expected != NOTHING) {
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->getTag(), c.tag);
            EXPECT_EQ(opened->getLocalZOrder(), 10000);
        }
    }
}

// With the dialog's layout: a small stand-in with the children the dialog uses.
class LifeLayerLayoutTest : public LifeLayerTest {
protected:
    // The root is added before a test opens a dialog, because the layout is read at creation.
    void SetUp() override {
        LifeLayerTest::SetUp();
        engine::FileUtils::getInstance().addContentRoot(std::string(BUBBLE_SOURCE_DIR) + "/tests/progress/data");
    }
    // FileUtils is a shared instance, so an added root would otherwise stay for later tests and
    // pile up with each table row.
    void TearDown() override {
        engine::FileUtils::getInstance().resetRoots();
        LifeLayerTest::TearDown();
    }
    static engine::Node* find(engine::Node* dialog, const char* name) { return dialog->findDescendantByName(name); }
};

TEST_F(LifeLayerLayoutTest, TheLayoutHangsFromTheTopOfTheScreen) {
    // At a width of 800 this shape is 800 * 16 / 9 = 1422.22 high. The layout is made for 1280, so
    // it has to move up by 142.22 for its top to meet the screen's.
    engine::Director::getInstance().setFrameSize(engine::Size(900, 1600));  // 9:16
    LifeLayer* dialog = openFromMap();
    engine::Node* layout = dialog->getChildByName("Layer");
    // Restored before the first assertion, which could leave the test early and pass the tall
    // frame on to later tests.
    engine::Director::getInstance().setFrameSize(engine::Size(800, 1280));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getLocalZOrder(), 100);
    EXPECT_NEAR(layout->getPositionY(), 800 * 16 / 9.0f - 1280, 0.01);
    EXPECT_NEAR(layout->getPositionX(), 0, 0.01);
}

TEST_F(LifeLayerLayoutTest, TheVideoButtonGreysWhenNoVideoCanBeWatched) {
    const struct {
        const char* name;
        int answer;
        int watchedToday;
        // The two differ in the last row: videoOffered follows the SDK's answer alone, while the
        // daily limit of three shows in the greyed button.
        bool offered, greyed;
    } cases[] = {
        {"available", 1, 0, true, false},
        {"not available", 0, 0, false, true},
        {"available but three watched today", 1, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Days are counted from 0 on 1 January: 31 + 28 + 9 = 68. This marks the count below as
        // today's.
        store().setIntegerForKey("LastLifeVideoDay", 68);  // today, 10 March
        store().setIntegerForKey("lifeTimes", c.watchedToday);
        LifeLayer* dialog = openFromMap();
        auto* video = dynamic_cast<engine::Button*>(find(dialog, "Button_6"));
        // Catches both a missing child and one that is no Button, since the cast gives null for
        // either.
        ASSERT_NE(video, nullptr);
        Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, c.answer, 0);
        EXPECT_EQ(dialog->videoOffered, c.offered);
        EXPECT_EQ(find(dialog, "guang")->isVisible(), !c.greyed);
        EXPECT_EQ(find(dialog, "AV")->isVisible(), !c.greyed);
        if (c.greyed) {
            EXPECT_FALSE(video->isTouchEnabled());
        }
    }
}

TEST_F(LifeLayerLayoutTest, ClosingMakesTheCloseButtonUntouchable) {
    store().setIntegerForKey("life", 3);
    LifeLayer* dialog = openFromMap();
    auto* close = dynamic_cast<engine::Button*>(find(dialog, "Button_1"));
    ASSERT_NE(close, nullptr);
    dialog->onClose();
    // Checked before a frame runs: the button is off from the start of the closing, so a second
    // tap in that time cannot reach it.
    EXPECT_FALSE(close->isTouchEnabled());
    runFrames(30);
    EXPECT_EQ(openedOnMap<LifeLayer>(), nullptr);
    EXPECT_EQ(map_->getChildrenCount(), 0u) << "lives left: nothing else opens";
}
