/*
 * Checks who hears a touch, in what order and for how long, by sending phases through the
 * Director's dispatcher and comparing the order of handler calls with an expected string. The
 * listeners answer Began with a fixed yes or no, so the outcome depends on tree order, on
 * swallowing and on what handlers do to the tree, not on where the finger is. Several tests remove
 * nodes or replace handlers in the middle of a delivery, where object lifetime matters; the last
 * one sends keys instead of touches.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "tests/engine/SceneFixture.h"

using namespace engine;

namespace {

class TouchTest : public enginetest::SceneFixture {
protected:
    // A node with a touch listener that records what reaches it in log_.
    Node* listening(const std::string& name, int z, bool takes, bool swallows, Node* parent = nullptr) {
        Node* n = Node::create();
        (parent ? parent : scene())->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The handlers run long after this call has returned, so name and takes are captured by
        // value.
        l->onTouchBegan = [this, name, takes](Touch*, void*) {
            log_ += name + ".began ";
            return takes;
        };
        l->onTouchMoved = [this, name](Touch*, void*) { log_ += name + ".moved "; };
        l->onTouchEnded = [this, name](Touch*, void*) { log_ += name + ".ended "; };
        l->onTouchCancelled = [this, name](Touch*, void*) { log_ += name + ".cancelled "; };
        dispatcher().addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }
    // The arguments besides the phase stay the same, so successive calls belong to one finger. The
    // result tells whether a listener took the touch.
    bool touch(TouchPhase phase) { return dispatcher().dispatchTouch(phase, 0, Vec2(10, 10)); }
    std::string log_;
};

// The bottom node would also take the touch, so its absence from the log is the proof of
// swallowing, for the later phases as well as for Began.
TEST_F(TouchTest, TopMostNodeIsAskedFirstAndSwallows) {
    listening("bottom", 0, true, false);
    listening("top", 5, true, true);
    EXPECT_TRUE(touch(TouchPhase::Began));
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, "top.began top.moved top.ended ");
}

TEST_F(TouchTest, NonSwallowingTakerLetsTheTouchGoOn) {
    listening("bottom", 0, true, false);
    listening("top", 5, true, false);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, "top.began bottom.began top.ended bottom.ended ");
}

// The listener is set to swallow, but it refuses at Began, so the dispatcher reports the touch as
// not taken and sends it nothing more.
TEST_F(TouchTest, TouchNotTakenAtBeganNeverReachesMovedOrEnded) {
    listening("a", 0, false, true);
    EXPECT_FALSE(touch(TouchPhase::Began));
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, "a.began ");
}

TEST_F(TouchTest, DrawOrderDecidesPriorityAcrossTheTree) {
    // A child at z -1 is drawn before its parent; the parent is above it.
    Node* parent = listening("parent", 0, true, true);
    listening("under", -1, true, true, parent);
    listening("over", 1, true, true, parent);
    touch(TouchPhase::Began);
    // Ending the touch here keeps the next Began from adding a cancellation to the log.
    touch(TouchPhase::Cancelled);
    EXPECT_EQ(log_, "over.began over.cancelled ");
    log_.clear();
    // "over" was added last and has the highest z, so it is at the back in insertion order and in
    // z order alike.
    parent->getChildren().back()->removeFromParent();  // "over" goes
    touch(TouchPhase::Began);
    EXPECT_EQ(log_, "parent.began ");
}

// Removing the node drops its listener at once: the Ended that follows finds nobody, and the
// listener count is back to zero.
TEST_F(TouchTest, ListenersDieWithTheirNodeEvenMidTouch) {
    Node* n = listening("a", 0, true, true);
    touch(TouchPhase::Began);
    n->removeFromParent();
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, "a.began ");
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(TouchTest, HandlersMayChangeTheTreeWhileATouchIsDelivered) {
    bool middleFreed = false;
    auto* middle = enginetest::WatchedNode::create(middleFreed);
    scene()->addChild(middle, 3);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, void*) {
        log_ += "middle.began ";
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, middle);
    listening("bottom", 0, true, true);

    // The top node does not take the touch, but on its way it frees the node
    // below it and adds one above, which this touch has already passed by.
    Node* top = listening("top", 5, false, true);
    auto* changer = EventListenerTouchOneByOne::create();
    // This second listener on the top node makes the changes. It also refuses the touch, so
    // delivery goes on to the nodes below with the tree already altered.
    changer->onTouchBegan = [this, middle](Touch*, void*) {
        if (middle->getParent()) middle->removeFromParent();
        if (!scene()->getChildByName("fresh")) listening("fresh", 9, true, true)->setName("fresh");
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(changer, top);
    frames(1);  // the creation references go; the tree holds the last one

    // The order is top, then the changer, then bottom: middle is gone before its turn, and "fresh"
    // at z 9 came too late. In the second touch "fresh" is asked first and swallows, so nothing
    // else is logged.
    EXPECT_TRUE(touch(TouchPhase::Began));
    EXPECT_TRUE(middleFreed);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, "top.began bottom.began bottom.ended ");
    log_.clear();
    EXPECT_TRUE(touch(TouchPhase::Began));
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, "fresh.began fresh.ended ");
}

TEST_F(TouchTest, NodeRemovedByItsOwnEndedHandlerIsFreedSafely) {
    bool freed = false;
    auto* button = enginetest::WatchedNode::create(freed);
    scene()->addChild(button, 1);
    int ended = 0;
    // Swallowing stays at its default here, and the expected log relies on that default letting
    // "under" hear the touch too.
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, void*) { return true; };
    l->onTouchEnded = [&, button](Touch*, void*) {
        ++ended;
        button->removeFromParent();  // a dialog that closes itself on a tap
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, button);
    listening("under", 0, true, false);
    // If the creation reference were still held, removal would not free the button and the check
    // on freed would fail.
    frames(1);  // the creation references go; the tree holds the last one
    EXPECT_TRUE(touch(TouchPhase::Began));
    touch(TouchPhase::Ended);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(freed);
    // The other taker still hears the end of the touch.
    EXPECT_EQ(log_, "under.began under.ended ");
}

// The second Began yields two log entries: the old touch is cancelled, then the new one begins.
// The single Ended belongs to the new touch.
TEST_F(TouchTest, ABeganWithAFingerStillDownCancelsTheOldTouchFirst) {
    listening("button", 0, true, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Began);  // the end of the first was lost
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, "button.began button.cancelled button.began button.ended ");
}

TEST_F(TouchTest, AHandlerMayReplaceItselfWhileItRuns) {
    Node* n = Node::create();
    scene()->addChild(n);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, void*) { return true; };
    std::string tag(64, 'x');  // a capture that lives on the heap
    l->onTouchEnded = [this, l, tag](Touch*, void*) {
        // This assignment replaces the function object that is running, together with its copy of
        // tag. Reading tag on the next line works only if the running closure outlives the
        // assignment.
        l->onTouchEnded = [this](Touch*, void*) { log_ += "second "; };
        log_ += "first " + std::to_string(tag.size()) + " ";  // the capture must still be there
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    // The first round logs "first 64 " and installs the replacement, which the second round then
    // calls.
    for (int i = 0; i < 2; ++i) {
        touch(TouchPhase::Began);
        touch(TouchPhase::Ended);
    }
    EXPECT_EQ(log_, "first 64 second ");
}

TEST_F(TouchTest, BackKeyReachesKeyboardListeners) {
    Node* n = Node::create();
    scene()->addChild(n);
    int backs = 0;
    auto* k = EventListenerKeyboard::create();
    // The comparison adds 1 or 0. Both a press and a release are sent, so a total of 1 shows that
    // the press does not reach this handler.
    k->onKeyReleased = [&](KeyCode key, void*) { backs += key == KeyCode::BACK; };
    dispatcher().addEventListenerWithSceneGraphPriority(k, n);
    dispatcher().dispatchKey(KeyCode::BACK, true);
    dispatcher().dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(backs, 1);
}

}  // namespace
