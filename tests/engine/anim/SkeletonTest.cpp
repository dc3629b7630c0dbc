/*
 * Plays skeletal animations in a running scene and checks the resulting bone pose, slot attachment
 * and callbacks at chosen moments. The fixture loads one skeleton, adds it to the scene and logs
 * what its listeners report. Each playback test starts or queues animations on a track, lets scene
 * time pass, and compares the pose with values worked out from the keys. Other tests cover
 * drawing, missing files and a listener that replaces itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Renderer.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

struct SkeletonFixture : ::testing::Test {
    animtest::RunningScene running;
    SkeletonAnimation* skeleton = nullptr;
    // Listener calls in the order they came, as "track:event" or "track:animation:complete", so
    // that one comparison checks content, count and order.
    std::vector<std::string> heard;

    void SetUp() override {
        skeleton = SkeletonAnimation::createWithJsonFile(animtest::dataPath("testskel.json"),
                                                         animtest::dataPath("testskel.atlas"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // skeleton without a null check.
        ASSERT_NE(skeleton, nullptr);
        running.scene().addChild(skeleton);
        skeleton->setCompleteListener([this](int track, const std::string& a) {
            heard.push_back(std::to_string(track) + ":" + a + ":complete");
        });
        skeleton->setEventListener([this](int track, const std::string& e) {
            heard.push_back(std::to_string(track) + ":" + e);
        });
    }

    float rotation() const { return skeleton->getBonePose("body").rotation; }
    float height() const { return skeleton->getBonePose("body").position.y; }
};

}  // namespace

TEST_F(SkeletonFixture, LoopingAnimationRepeatsAndReportsEachPass) {
    ASSERT_TRUE(skeleton->setAnimation(0, "daiji", true));
    running.seconds(0.5f);
    EXPECT_NEAR(rotation(), 45, 0.5);
    running.seconds(0.75f);  // 1.25 s: a quarter into the second pass
    // The angles fit a turn of 90° in a pass of one second: 0.25 s into the second pass is 0.25 *
    // 90 = 22.5.
    EXPECT_NEAR(rotation(), 22.5, 0.5);
    running.seconds(0.85f);  // 2.1 s
    EXPECT_EQ(heard, (std::vector<std::string>{"0:daiji:complete", "0:daiji:complete"}));
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "daiji");
}

TEST_F(SkeletonFixture, QueuedAnimationStartsAfterItsDelay) {
    // As a bird bubble fidgets: one pass of "dongyixia", "daiji" again 1.8 s
    // after it started.
    skeleton->setAnimation(0, "dongyixia", false);
    skeleton->addAnimation(0, "daiji", true, 1.8f);
    running.seconds(1.0f);
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "dongyixia");
    EXPECT_NEAR(height(), 60, 0.01);  // held at its end
    EXPECT_EQ(skeleton->getSlotAttachment("body"), "green");
    running.seconds(0.7f);  // 1.7 s
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "dongyixia");
    running.seconds(0.15f);  // 1.85 s
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "daiji");
    EXPECT_NEAR(height(), 10, 0.01);  // daiji does not key the position: setup
    EXPECT_EQ(skeleton->getSlotAttachment("body"), "blue");
    EXPECT_NEAR(rotation(), 4.5, 1);   // 0.05 s into daiji
    // A single pass reports its event and its completion once, although the end pose was held long
    // afterwards. "daiji" has not finished a pass yet, so it adds nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"0:hop", "0:dongyixia:complete"}));
}

TEST_F(SkeletonFixture, QueueWithoutDelayFollowsTheEndOfThePreviousEntry) {
    skeleton->setAnimation(0, "fei", false);
    // A delay of 0 does not mean at once: the entry waits until "fei" has run out, which happens
    // between 0.35 s and 0.45 s.
    skeleton->addAnimation(0, "dongyixia", false, 0);
    running.seconds(0.35f);
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "fei");
    running.seconds(0.1f);
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "dongyixia");
}

TEST_F(SkeletonFixture, MixBlendsTheOldPoseIntoTheNewOne) {
    skeleton->setMix("daiji", "dongyixia", 0.2f);
    skeleton->setAnimation(0, "daiji", true);
    running.seconds(0.5f);
    skeleton->setAnimation(0, "dongyixia", false);
    running.seconds(0.1f);
    // Halfway through the mix: daiji's rotation (54° at 0.6 s) is half gone,
    // dongyixia's rise (to 20 at 0.1 s) half come.
    EXPECT_NEAR(rotation(), 27, 1);
    // "daiji" leaves the height at its setup value of 10, so halfway from 10 to 20 is 15.
    EXPECT_NEAR(height(), 15, 0.5);
    running.seconds(0.2f);
    // 0.3 s after the switch the 0.2 s mix is over and nothing of the old rotation may remain. The
    // height has risen by 100 a second from 10, which gives 40.
    EXPECT_NEAR(rotation(), 0, 0.01);
    EXPECT_NEAR(height(), 40, 0.5);
}

TEST_F(SkeletonFixture, TimeScaleSpeedsPlaybackAndUnknownNamesAreRefused) {
    skeleton->setTimeScale(2);
    skeleton->setAnimation(0, "daiji", true);
    // 0.25 s of scene time at double speed is 0.5 s of animation, hence half of the 90° turn.
    running.seconds(0.25f);
    EXPECT_NEAR(rotation(), 45, 0.5);
    EXPECT_FALSE(skeleton->setAnimation(0, "no_such", true));
    EXPECT_FALSE(skeleton->addAnimation(0, "no_such", true, 1));
    // A refused name must leave the playing animation as it was.
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "daiji");
}

TEST_F(SkeletonFixture, HigherTracksApplyOverLowerOnes) {
    skeleton->setAnimation(0, "daiji", true);
    skeleton->setAnimation(1, "dongyixia", true);
    running.seconds(0.25f);
    EXPECT_NEAR(rotation(), 22.5, 0.5);  // from track 0
    // The two animations key different properties, so both show together: 0.25 * 90 = 22.5 for the
    // rotation and 10 + 100 * 0.25 = 35 for the height.
    EXPECT_NEAR(height(), 35, 0.5);      // from track 1
    skeleton->clearTrack(1);
    // No frame runs between clearing the track and this check, so the height must return to its
    // setup value at once.
    EXPECT_NEAR(height(), 10, 0.01);
}

TEST_F(SkeletonFixture, DrawsItsAttachmentAndMissingFilesGiveNothing) {
    NullRenderer renderer;
    renderer.beginFrame(Color4F());
    running.scene().visit(renderer, Mat4::identity(), kCameraFlagDefault);
    renderer.endFrame();
    // No animation was started, so this is the setup pose: one attachment made of two triangles.
    EXPECT_EQ(renderer.getTrianglesLastFrame(), 2u);
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile(animtest::dataPath("none.json"),
                                                    animtest::dataPath("testskel.atlas")), nullptr);
}

TEST_F(SkeletonFixture, ListenerMayReplaceItselfWhileItIsCalled) {
    ASSERT_TRUE(skeleton->setAnimation(0, "daiji", true));
    std::string tag(64, 'x');  // a capture that lives on the heap
    // Setting a listener from inside the current one replaces the function that is still running.
    // The old closure has to live until it returns, or reading the tag afterwards would touch
    // freed memory.
    skeleton->setCompleteListener([this, tag](int, const std::string&) {
        skeleton->setCompleteListener([this](int, const std::string&) { heard.push_back("second"); });
        heard.push_back("first " + std::to_string(tag.size()));  // the capture must still be there
    });
    running.seconds(2.1f);
    // The first pass ends at 1 s and reaches the outer listener, the second at 2 s and reaches its
    // replacement. The fixture's own listener was replaced before either, so its text does not
    // appear.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 64", "second"}));
}
