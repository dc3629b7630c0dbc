/*
 * Drives SDKUtil with a silent simulated Java side, so the tests themselves decide when and how
 * each request is answered. Outgoing calls are read back from the bridge's record, and answers
 * come in through the same native entry functions that Java would call. Video and availability
 * requests wait separately, each holding its asker until it is answered. The stored CURR_LEVEL
 * decides which adverts are let through, so several tests set it first.
 */
#include "platform/SDKUtil.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "platform/SDKNativeEntries.h"
#include "platform/SimulatedJavaSide.h"
#include "tests/platform/SdkTestSupport.h"
#include "tests/progress/ProgressFixture.h"

using Calls = std::vector<std::string>;

namespace {

/// Something that asks for videos and records its answers.
class Asker : public engine::Ref {
public:
    std::vector<int> availability;
    int watched = 0;
    void onAvailability(int result) { availability.push_back(result); }
    void onWatched() { ++watched; }
};

// The two helpers stand in for Java calling back. They pass null for the JNI environment and
// class, and 0 as the last argument.
void answerVideo(int result) { Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, result, 0); }
void answerAvailability(int result) { Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, result, 0); }

}  // namespace

class SDKUtilTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // Installed after the base set-up, and silent so that no answer arrives unless a test
        // sends one.
        SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
    }
    static SDKUtil& sdk() { return *SDKUtil::getInstance(); }
};

// The same six requests are made at each level. On a fresh install just native placement 5 gets
// through, level 5 adds the interstitial load, and level 6 lets all six pass. For example, the
// hide of placement 2 is missing from the record until level 6.
TEST_F(SDKUtilTest, AdvertsWaitUntilFiveLevelsAreWon) {
    const struct {
        const char* name;
        int currLevel;  // -1: fresh install
        Calls expected;
    } cases[] = {
        {"fresh install", -1, {"showNative(5)", "hideNative(5)"}},
        {"level 5", 5, {"loadInters(1)", "showNative(5)", "hideNative(5)"}},
        {"level 6", 6,
         {"showInters(2)", "loadInters(1)", "showNative(3)", "showNative(5)", "hideNative(2)", "hideNative(5)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fresh case has to run first, because the cases share one store and it relies on
        // CURR_LEVEL being unset.
        if (c.currLevel >= 0) store().setIntegerForKey("CURR_LEVEL", c.currLevel);
        sdk().addInterstitialEvent(INTERS_WIN);
        sdk().loadInterstitial(INTERS_TITLE);
        sdk().addNativeEvent(NATIVE_WIN);
        sdk().addNativeEvent(NATIVE_TITLE_BACK);
        sdk().hideNative(NATIVE_BACK_KEY);
        sdk().hideNative(NATIVE_TITLE_BACK);
        EXPECT_EQ(takeSdkCalls(), c.expected);
    }
}

// CURR_LEVEL is left unset here, the state in which most adverts are held back, yet each request
// reaches Java. The rate request shows up as a user event with "rate" for both values.
TEST_F(SDKUtilTest, RewardedVideosAndAnalyticsAreNeverGated) {
    Asker asker;
    sdk().hasVideo(&asker, &Asker::onAvailability, VIDEO_COIN);
    sdk().addVideoEvent(VIDEO_SPIN);
    sdk().startLevel(1);
    sdk().finishLevel(12);
    sdk().failLevel(280);
    sdk().addUserEvent("buy", "Life_2hour");
    sdk().gotoRate();
    EXPECT_EQ(takeSdkCalls(), (Calls{"hasVideo(0)", "showVideo(3)", "UMStartLevel(1)", "UMFinishLevel(12)",
                                     "UMFailLevel(280)", "UMUserAgent(buy,Life_2hour)", "UMUserAgent(rate,rate)"}));
    // The availability request was not answered and its asker is a local object, so the request is
    // cleared before the asker goes out of scope.
    sdk().clearRequests();
}

TEST_F(SDKUtilTest, CallsUseTheSdkClassAndItsSignatures) {
    Asker asker;
    // Level 6 is the level at which the interstitial gets through; without it the record would
    // have fewer than four calls.
    store().setIntegerForKey("CURR_LEVEL", 6);
    sdk().addInterstitialEvent(INTERS_WIN);
    sdk().hasNative(NATIVE_SHOP);
    sdk().hasVideo(&asker, &Asker::onAvailability, VIDEO_LIFE);
    sdk().addUserEvent("video", "life");
    // The raw records are taken because takeSdkCalls() drops the class name and the signature.
    std::vector<engine::JavaCall> calls = engine::JavaBridge::takeRecordedCalls();
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& call : calls) EXPECT_EQ(call.className, "com/quorvane/QuorvaneSdk");
    EXPECT_EQ(calls[0].signature, "(I)V");
    EXPECT_EQ(calls[1].signature, "(I)Z");
    EXPECT_EQ(calls[2].signature, "(I)Z");
    EXPECT_EQ(calls[3].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    sdk().clearRequests();
}

// A newer availability request replaces the one still waiting, so the first asker hears nothing.
// The answer also uses up the request, which is why the second answer leaves the list at one
// entry.
TEST_F(SDKUtilTest, OnlyTheLatestAvailabilityRequestIsAnswered) {
    Asker first, second;
    sdk().hasVideo(&first, &Asker::onAvailability, VIDEO_LIFE);
    sdk().hasVideo(&second, &Asker::onAvailability, VIDEO_IN_LEVEL);
    // Clears earlier log lines, so the two lines looked for below must come from this answer.
    engine::takeLogLines();
    answerAvailability(1);
    EXPECT_TRUE(first.availability.empty());
    EXPECT_EQ(second.availability, std::vector<int>{1});
    const auto lines = engine::takeLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "here here here"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "getHasResult : 1"), lines.end());

    answerAvailability(0);  // a second answer to the same request
    EXPECT_EQ(second.availability, std::vector<int>{1});
}

TEST_F(SDKUtilTest, AVideoShowsTheOverlayUntilItsAnswer) {
    engine::Scene* scene = runEmptyScene();
    Asker asker;
    sdk().playVideo(&asker, &Asker::onWatched, VIDEO_LIFE);
    EXPECT_EQ(takeSdkCalls(), Calls{"showVideo(1)"});
    engine::Node* overlay = sdk().getLoadingOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), scene);
    EXPECT_EQ(overlay->getLocalZOrder(), 100);
    EXPECT_TRUE(engine::Director::getInstance().getEventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1,
                                                                                   {400, 300}))
        << "the overlay takes touches";
    // Ends the touch begun above, so that none is still in progress when the overlay is removed.
    engine::Director::getInstance().getEventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, {400, 300});

    answerVideo(1);
    EXPECT_EQ(sdk().getLoadingOverlay(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(asker.watched, 1);

    // The first answer used up the request, so the counter stays at 1.
    answerVideo(1);  // repeated: nothing is granted twice
    EXPECT_EQ(asker.watched, 1);
}

// An answer of 0 takes the overlay away just as a success does, but leaves the watched counter
// alone and logs "fail".
TEST_F(SDKUtilTest, AFailedVideoOnlyRemovesTheOverlay) {
    engine::Scene* scene = runEmptyScene();
    Asker asker;
    sdk().playVideo(&asker, &Asker::onWatched, VIDEO_COIN);
    engine::takeLogLines();
    answerVideo(0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(asker.watched, 0);
    const auto lines = engine::takeLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fail"), lines.end());
}

TEST_F(SDKUtilTest, ALateAnswerStillGrantsAfterTheOverlayHasGone) {
    engine::Scene* scene = runEmptyScene();
    Asker asker;
    sdk().playVideo(&asker, &Asker::onWatched, VIDEO_LIFE);
    // At 60 frames a second this is 290 frames, or about 4.8 seconds, with the overlay still up.
    // The next 70 bring it to 360, by which time it has removed itself. The waiting request
    // outlives the overlay, so a late answer still grants the reward.
    runFrames(60 * 5 - 10);
    EXPECT_NE(sdk().getLoadingOverlay(), nullptr);
    runFrames(70);  // 6 s in all
    EXPECT_EQ(sdk().getLoadingOverlay(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    answerVideo(1);
    EXPECT_EQ(asker.watched, 1);
}

TEST_F(SDKUtilTest, TheAskerIsKeptAliveUntilItsAnswer) {
    auto* asker = new Asker();
    sdk().playVideo(asker, &Asker::onWatched, VIDEO_LIFE);
    sdk().hasVideo(asker, &Asker::onAvailability, VIDEO_LIFE);
    // One reference comes from new and one from each of the two waiting requests. After the
    // release below, the requests alone keep the asker alive.
    EXPECT_EQ(asker->getReferenceCount(), 3);
    asker->release();  // the dialog went away before the answers
    answerAvailability(1);
    answerVideo(1);  // would touch freed memory if the asker were not held
    // Nothing is read from the asker here, since the last answer may have freed it. Getting this
    // far is the result being tested.
    SUCCEED();
}

// The two kinds of request are kept apart, so asking about availability during a video must not
// replace the asker that is owed the reward. The answers may come in either order.
TEST_F(SDKUtilTest, AvailabilityDoesNotDisturbAVideoInProgress) {
    Asker watcher, other;
    sdk().playVideo(&watcher, &Asker::onWatched, VIDEO_LIFE);
    sdk().hasVideo(&other, &Asker::onAvailability, VIDEO_COIN);
    answerVideo(1);
    EXPECT_EQ(watcher.watched, 1) << "the watched video is granted to the one that asked for it";
    answerAvailability(1);
    EXPECT_EQ(other.availability, std::vector<int>{1});
}
