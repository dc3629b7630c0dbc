#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Node.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

struct TimelineFixture : ::testing::Test {
    animtest::RunningScene running;
    Node* root = nullptr;
    RefPtr<Node> keepRoot;  // tests remove the root and look at it afterwards
    Node* panel = nullptr;
    Node* star = nullptr;
    Timeline* timeline = nullptr;

    void SetUp() override {
        std::string path = animtest::dataPath("timeline.csb");
        root = LayoutReader::createNode(path);
        ASSERT_NE(root, nullptr);
        keepRoot = root;
        running.scene().addChild(root);
        panel = root->getChildByName("Panel_1");
        ASSERT_NE(panel, nullptr);
        star = panel->getChildByName("Star");
        ASSERT_NE(star, nullptr);
        timeline = LayoutReader::createTimeline(path);
        ASSERT_NE(timeline, nullptr);
        root->runAction(timeline);
    }
};

}  // namespace

TEST_F(TimelineFixture, KeyedNodeIsHalfwayAtFrameThirty) {
    timeline->gotoFrameAndPlay(0, 60, false);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 0));  // frame 0 shows at once
    running.frames(30);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 50);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 100);
    EXPECT_FLOAT_EQ(panel->getRotation(), 0);     // constant ease holds the first key
    EXPECT_GT(star->getOpacity(), 128);           // sine-out is past half at t = 0.5
    EXPECT_TRUE(star->isVisible());               // stepped key at frame 30
    running.frames(40);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);   // a once range stops on its last frame
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(panel->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(panel->getRotation(), 90);
}

TEST_F(TimelineFixture, HeldFrameShowsItAndStays) {
    timeline->gotoFrameAndPause(30);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 50);
    running.frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 50);
}

TEST_F(TimelineFixture, TimelineSetBeforeItRunsAppliesWhenStarted) {
    Node* other = LayoutReader::createNode(animtest::dataPath("timeline.csb"));
    running.scene().addChild(other);
    Timeline* t = LayoutReader::createTimeline(animtest::dataPath("timeline.csb"));
    t->gotoFrameAndPause(60);
    other->runAction(t);
    EXPECT_EQ(other->getChildByName("Panel_1")->getPosition(), Vec2(100, 200));
}

TEST_F(TimelineFixture, LoopingRangeRepeatsAndFiresEventsOncePerPass) {
    std::vector<std::string> events;
    int frameEnds = 0;
    int lastFrames = 0;
    timeline->setFrameEventCallback([&](const std::string& name, int) { events.push_back(name); });
    timeline->addFrameEndCallback(12, "enter", [&] { ++frameEnds; });
    timeline->setLastFrameCallback([&] { ++lastFrames; });
    timeline->gotoFrameAndPlay(10, 20, true);  // 11 frames per pass
    running.frames(11 * 3);                    // three passes, back on frame 10
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_TRUE(timeline->isPlaying());
    // "enter" (frame 15) in every pass; "loopStart" (frame 10) at each of the
    // three wraps but not at the play call, which jumps there.
    EXPECT_EQ(std::count(events.begin(), events.end(), "enter"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loopStart"), 3);
    EXPECT_EQ(frameEnds, 3);
    EXPECT_EQ(lastFrames, 3);
    running.frames(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 13);
}

TEST_F(TimelineFixture, FrameEndCallbackWithSameKeyReplacesAndOtherKeysAdd) {
    int a = 0, b = 0;
    timeline->addFrameEndCallback(5, "enter", [&] { a += 1; });
    timeline->addFrameEndCallback(5, "enter", [&] { a += 10; });
    timeline->addFrameEndCallback(5, "fly", [&] { b += 1; });
    timeline->gotoFrameAndPlay(0, 20, false);
    running.frames(5);
    EXPECT_EQ(a + b, 0);  // frame 5 is shown, not yet left
    running.frames(1);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 1);
    running.frames(30);   // once: frame 5 is not passed again
    EXPECT_EQ(a, 10);
}

TEST_F(TimelineFixture, EventHandlerMayStartARangeAtItsOwnFrame) {
    // Play into an event, then loop from the event's frame: the new range
    // takes over at once and the jump does not fire the event again.
    int enters = 0;
    timeline->setFrameEventCallback([&](const std::string& name, int frame) {
        if (name != "enter") return;
        ++enters;
        EXPECT_EQ(frame, 15);
        timeline->gotoFrameAndPlay(15, 30, true);
    });
    timeline->gotoFrameAndPlay(0, 15, false);
    running.frames(15);
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getEndFrame(), 30);
    running.frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 25);
    running.frames(6);  // wraps from 30 to 15: the loop's own pass fires it
    EXPECT_EQ(enters, 2);
}

TEST_F(TimelineFixture, NamedRangePlaysAndUnknownNameIsRefused) {
    EXPECT_TRUE(timeline->hasAnimation("open"));
    EXPECT_FALSE(timeline->play("nope", false));
    EXPECT_TRUE(timeline->play("open", false));
    running.frames(60);
    EXPECT_EQ(panel->getPosition(), Vec2(100, 200));
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineFixture, StopsWithItsNode) {
    int events = 0;
    timeline->setFrameEventCallback([&](const std::string&, int) { ++events; });
    timeline->gotoFrameAndPlay(0, 100, true);
    running.frames(5);
    root->removeFromParent();
    running.frames(120);
    EXPECT_EQ(events, 0);
}

TEST_F(TimelineFixture, CallbackRemovingTheNodeIsSafe) {
    timeline->addFrameEndCallback(3, "gone", [&] { root->removeFromParent(); });
    timeline->gotoFrameAndPlay(0, 100, false);
    running.frames(10);
    EXPECT_EQ(root->getParent(), nullptr);
}
