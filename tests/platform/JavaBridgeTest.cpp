/*
 * Checks the bridge between native code and Java in a process that has no Java VM. Calls go
 * through a signature check, are recorded, and are then answered by a plain peer or by the
 * simulated SDK that a test installs. Taking the recorded calls empties the list, so each check
 * sees just the calls made since the last take. The later tests go through SDKUtil and step
 * frames, because the desktop simulation answers over time.
 */
#include "engine/jni/JavaBridge.h"

#include <gtest/gtest.h>

#include "platform/SDKNativeEntries.h"
#include "platform/SimulatedJavaSide.h"
#include "tests/platform/SdkTestSupport.h"
#include "tests/progress/ProgressFixture.h"

using engine::JavaBridge;
using engine::JavaValue;

class JavaBridgeTest : public ProgressFixture {};

// Argument count, argument types, return type and the form of the signature must all agree. An
// int32_t is not widened to fit J, a null string fits a String parameter but not an I, and a
// missing opening bracket or a second return letter is refused.
TEST_F(JavaBridgeTest, ArgumentsMustFitTheSignature) {
    const struct {
        const char* signature;
        std::vector<JavaValue> args;
        char returnType;
        bool fits;
    } cases[] = {
        {"(I)V", {int32_t(1)}, 'V', true},
        {"(I)Z", {int32_t(1)}, 'Z', true},
        {"(I)Z", {int32_t(1)}, 'V', false},
        {"(Ljava/lang/String;Ljava/lang/String;)V", {std::string("a"), std::string("b")}, 'V', true},
        {"(Ljava/lang/String;)V", {int32_t(1)}, 'V', false},
        {"(I)V", {}, 'V', false},
        {"(I)V", {int32_t(1), int32_t(2)}, 'V', false},
        {"(Z)V", {true}, 'V', true},
        {"(ILjava/lang/String;)V", {int32_t(0), engine::JavaNullString{}}, 'V', true},
        {"(I)V", {engine::JavaNullString{}}, 'V', false},
        {"()V", {}, 'V', true},
        {"(J)V", {int32_t(1)}, 'V', false},
        {"I)V", {int32_t(1)}, 'V', false},
        {"(I)VV", {int32_t(1)}, 'V', false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JavaBridge::argumentsMatch(c.signature, c.args, c.returnType), c.fits) << c.signature;
    }
}

TEST_F(JavaBridgeTest, WithoutAVmEveryCallIsRecordedInOrder) {
    EXPECT_FALSE(JavaBridge::hasJavaVM());
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod("a/B", "one", "(I)V", {int32_t(7)}));
    // Starts as true so that the false found below must have been written by the call.
    bool result = true;
    EXPECT_TRUE(JavaBridge::callStaticBooleanMethod("a/B", "two", "(Ljava/lang/String;)Z", {std::string("x")}, result));
    EXPECT_FALSE(result) << "the plain peer answers false";
    auto calls = JavaBridge::takeRecordedCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, "a/B");
    EXPECT_EQ(calls[1].methodName, "two");
    EXPECT_TRUE(JavaBridge::takeRecordedCalls().empty()) << "taken once";
}

// The arguments are checked before recording, so a refused call leaves no trace in the list.
TEST_F(JavaBridgeTest, AMismatchedCallIsSkippedAndReportedFalse) {
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod("a/B", "one", "(I)V", {std::string("not an int")}));
    EXPECT_TRUE(JavaBridge::takeRecordedCalls().empty());
}

// Here the arguments do fit the signatures given, so all three calls are recorded even though the
// simulated SDK accepts just the first. A false result therefore does not mean that nothing was
// recorded.
TEST_F(JavaBridgeTest, TheSimulatedSdkKnowsOnlyItsOwnMethods) {
    SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod("com/quorvane/QuorvaneSdk", "showInters", "(I)V", {int32_t(1)}));
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod("com/quorvane/QuorvaneSdk", "showInterstitial", "(I)V", {int32_t(1)}))
        << "a failed look-up";
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod("com/quorvane/QuorvaneSdk", "hasVideo", "(I)V", {int32_t(1)}))
        << "the right name with the wrong signature";
    EXPECT_EQ(takeSdkCalls(), (std::vector<std::string>{"showInters(1)", "showInterstitial(1)", "hasVideo(1)"}));
}

namespace {
// Receives the answers through member function pointers, which is why it derives from engine::Ref
// like other callback targets.
class Asker : public engine::Ref {
public:
    std::vector<int> availability;
    int watched = 0;
    void onAvailability(int result) { availability.push_back(result); }
    void onWatched() { ++watched; }
};
}  // namespace

TEST_F(JavaBridgeTest, TheDesktopSideAnswersByItself) {
    runEmptyScene();
    SimulatedJavaSide::install(SimulatedJavaSide::Mode::Desktop);
    Asker asker;
    SDKUtil::getInstance()->hasVideo(&asker, &Asker::onAvailability, VIDEO_LIFE);
    EXPECT_TRUE(asker.availability.empty()) << "never from inside the call";
    // The availability answer needs frames to pass, so callers must be ready for it to arrive
    // after hasVideo has returned.
    runFrames(2);
    EXPECT_EQ(asker.availability, std::vector<int>{1});

    SDKUtil::getInstance()->playVideo(&asker, &Asker::onWatched, VIDEO_LIFE);
    // The simulated video lasts about 3 seconds at 60 frames a second: after 175 frames nothing is
    // granted, and after 185 the reward has arrived and the overlay is gone.
    runFrames(60 * 3 - 5);
    EXPECT_EQ(asker.watched, 0);
    runFrames(10);
    EXPECT_EQ(asker.watched, 1);
    EXPECT_EQ(SDKUtil::getInstance()->getLoadingOverlay(), nullptr);
}

TEST_F(JavaBridgeTest, TheDesktopSideShowsAdvertPlaceholders) {
    engine::Scene* scene = runEmptyScene();
    SimulatedJavaSide::install(SimulatedJavaSide::Mode::Desktop);
    // Interstitials are held back for low levels, so the store needs a level high enough for the
    // placeholder to appear.
    store().setIntegerForKey("CURR_LEVEL", 10);
    SDKUtil::getInstance()->addInterstitialEvent(INTERS_WIN);
    ASSERT_NE(scene->getChildByName("AdvertPlaceholder"), nullptr);
    // 125 frames are a little over 2 seconds, enough for the placeholder to remove itself.
    runFrames(125);
    EXPECT_EQ(scene->getChildByName("AdvertPlaceholder"), nullptr) << "closes by itself";

    SDKUtil::getInstance()->addNativeEvent(NATIVE_MAP);
    SDKUtil::getInstance()->addNativeEvent(NATIVE_MAP);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "one banner per placement";
    SDKUtil::getInstance()->hideNative(NATIVE_MAP);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
