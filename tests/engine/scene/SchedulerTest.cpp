/*
 * Runs timers on nodes in the running scene and counts their fires against a fixed number of
 * frames. A frame stands for a sixtieth of a second, so 60 frames are one second and 0.1 seconds
 * are six frames. Callbacks write to locals of the test, by which it sees how often, when and in
 * what order they ran. Several tests remove nodes from inside a callback, where the scheduler has
 * to cope with its list changing under it.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "tests/engine/SceneFixture.h"

using namespace engine;

namespace {

class SchedulerTest : public enginetest::SceneFixture {};

TEST_F(SchedulerTest, ShortIntervalFiresAsOftenAsItFits) {
    Node* n = Node::create();
    scene()->addChild(n);
    int count = 0;
    // The interval is a little longer than a frame, so the time left over has to carry on to the
    // next fire. Starting again from zero at each fire would give one fire in two frames, 30 a
    // second and not 50.
    n->schedule([&](float) { ++count; }, 0.02f, "settle");
    frames(60);
    EXPECT_EQ(count, 50);
    frames(600);
    EXPECT_EQ(count, 550);  // no drift over eleven seconds
}

TEST_F(SchedulerTest, DelayRepeatAndOnce) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<int> fires;
    int frame = 0;
    // The arguments are interval, repeats and delay. Two repeats mean three fires: after 1 second
    // and then at half-second steps, at frames 60, 90 and 120.
    n->schedule([&](float) { fires.push_back(frame); }, 0.5f, 2, 1.0f, "t");
    int once = -1;
    n->scheduleOnce([&](float) { once = frame; }, 0.25f, "once");
    // The callbacks read this counter by reference, so it is set before the frame it names is run.
    for (frame = 1; frame <= 240; ++frame) frames(1);
    EXPECT_EQ(fires, (std::vector<int>{60, 90, 120}));
    EXPECT_EQ(once, 15);
    EXPECT_FALSE(n->isScheduled("t"));
}

TEST_F(SchedulerTest, TimersRunInTheOrderTheyWereScheduled) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    std::string order;
    // Scheduled against the order of the nodes in the scene, to show that scheduling order
    // decides. The shared key does not clash, because keys belong to a node.
    b->schedule([&](float) { order += 'b'; }, 0.1f, "x");
    a->schedule([&](float) { order += 'a'; }, 0.1f, "x");
    frames(6);
    EXPECT_EQ(order, "ba");
}

TEST_F(SchedulerTest, UnscheduleFromInsideAndRemovalStopTimers) {
    Node* n = Node::create();
    scene()->addChild(n);
    int count = 0;
    n->schedule([&](float) {
        if (++count == 3) n->unschedule("self");
    }, 0.0f, "self");
    frames(10);
    EXPECT_EQ(count, 3);

    Node* gone = Node::create();
    scene()->addChild(gone);
    int goneCount = 0;
    gone->schedule([&](float) { ++goneCount; }, 0.1f, "g");
    frames(6);
    gone->removeFromParent();
    // Long enough for ten more fires, had the timer outlived the removal.
    frames(60);
    EXPECT_EQ(goneCount, 1);
}

TEST_F(SchedulerTest, TimerThatRemovesItsOwnNodeFiresNoMore) {
    // Every frame, once in a while, and several times a frame (a 5 ms timer
    // owes three fires per frame): the first fire frees the node.
    for (float interval : {0.0f, 0.1f, 0.005f}) {
        bool freed = false;
        auto* n = enginetest::WatchedNode::create(freed);
        scene()->addChild(n);
        int fires = 0;
        n->schedule([&, n](float) {
            // Counted before the removal, which can drop the node's last reference.
            ++fires;
            n->removeFromParent();
        }, interval, "leave");
        frames(30);
        EXPECT_EQ(fires, 1) << interval;
        EXPECT_TRUE(freed) << interval;
    }
}

TEST_F(SchedulerTest, TimerThatFreesAnotherNodeStopsThatNodesTimersInTheSameFrame) {
    bool freed = false;
    auto* later = enginetest::WatchedNode::create(freed);
    Node* first = Node::create();
    scene()->addChild(first);
    scene()->addChild(later);
    int laterFires = 0;
    // Both timers fall due in the sixth frame, and this one was scheduled first. The other must be
    // dropped although it is already due.
    first->scheduleOnce([&](float) { later->removeFromParent(); }, 0.1f, "cut");
    later->schedule([&](float) { ++laterFires; }, 0.1f, "tick");
    frames(30);
    EXPECT_EQ(laterFires, 0);
    EXPECT_TRUE(freed);
}

TEST_F(SchedulerTest, PerFrameUpdateGetsTheFrameTime) {
    struct Counter : Node {
        int calls = 0;
        float total = 0;
        void update(float dt) override { ++calls; total += dt; }
    };
    auto* c = new Counter;
    c->autorelease();
    scene()->addChild(c);
    c->scheduleUpdate();
    frames(60);
    EXPECT_EQ(c->calls, 60);
    // The frame times handed to update add up to one second; the tolerance covers float rounding
    // over 60 additions.
    EXPECT_NEAR(c->total, 1.0f, 1e-4);
}

}  // namespace
