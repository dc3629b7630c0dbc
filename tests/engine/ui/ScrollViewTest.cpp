/*
 * Drives a vertical scroll view through jumps, timed scrolls and synthetic touches, and checks
 * where the inner container ends up and which events were reported. The container's y is the one
 * measure used throughout: it runs from kTop, with the top edge shown, up to 0 at the bottom, so
 * scrolling down raises it. The fixture's listener collects events in a vector that the tests
 * count, and clear where earlier moves would distort the count. Touches are dispatched directly,
 * and time passes only when a test runs frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/SceneFixture.h"

using namespace engine;

namespace enginetest {
namespace {

using Event = ScrollView::EventType;

// The level map's view: 1600 x 1536 onto a container of 1600 x 4040 with
// anchor (0.5, 0) at (800, 0); its top edge shows at y = 1536 - 4040.
class ScrollViewTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        view_ = ScrollView::create();
        view_->setDirection(ScrollView::Direction::VERTICAL);
        view_->setContentSize(Size(1600, 1536));
        view_->getInnerContainer()->setAnchorPoint(Vec2(0.5f, 0));
        view_->setInnerContainerSize(Size(1600, 4040));
        view_->getInnerContainer()->setPosition(800, 0);
        view_->addEventListener([this](Ref*, Event e) { events_.push_back(e); });
        scene()->addChild(view_);
    }
    float y() const { return view_->getInnerContainerPosition().y; }
    int count(Event e) const { return int(std::count(events_.begin(), events_.end(), e)); }
    // Sends one touch from press to release in equal steps without running a frame between them:
    // drag(600, 700) moves to 625, 650, 675 and 700. steps must be at least 1 for the touch to
    // move at all.
    void drag(float fromY, float toY, int steps = 4) {
        EventDispatcher& d = Director::getInstance().getEventDispatcher();
        d.dispatchTouch(TouchPhase::Began, 0, Vec2(400, fromY));
        for (int i = 1; i <= steps; ++i) d.dispatchTouch(TouchPhase::Moved, 0, Vec2(400, fromY + (toY - fromY) * i / steps));
        d.dispatchTouch(TouchPhase::Ended, 0, Vec2(400, toY));
    }
    // Comes to -2504, the lowest y the container may rest at.
    static constexpr float kTop = 1536 - 4040;  // container y with its top edge shown

    ScrollView* view_ = nullptr;
    std::vector<Event> events_;
};

TEST_F(ScrollViewTest, JumpsPlaceTheContainerByVerticalPercentage) {
    struct Case { float percent; float y; };
    // The expected y is kTop * (1 - percent / 100), so 50 gives -1252 and 9600 / 101, about 95.05,
    // gives about -123.96. Percentages outside 0 to 100 are clamped to the nearer edge.
    for (Case c : {Case{0, kTop}, Case{100, 0}, Case{50, kTop / 2}, Case{9600.f / 101, kTop * (1 - 9600.f / 101 / 100)},
                   Case{-5, kTop}, Case{250, 0}}) {
        view_->jumpToPercentVertical(c.percent);
        EXPECT_NEAR(y(), c.y, 0.01) << c.percent;
        EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().x, 800) << "vertical views keep x";
    }
    view_->jumpToBottom();
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 100);
    view_->jumpToTop();
    EXPECT_FLOAT_EQ(y(), kTop);
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 0);
    EXPECT_GT(count(Event::CONTAINER_MOVED), 0);
    EXPECT_GT(count(Event::SCROLL_TO_TOP), 0);
}

TEST_F(ScrollViewTest, ScrollToBottomTakesItsTimeWithOrWithoutEasing) {
    for (bool attenuated : {false, true}) {
        view_->jumpToTop();
        // The jump reports events of its own, and the first round leaves an AUTOSCROLL_ENDED
        // behind, so both would spoil the counts below.
        events_.clear();
        view_->scrollToBottom(1.0f, attenuated);
        frames(30);
        // Share of the way covered: 0 at kTop, 1 at the bottom, and 0.5 at y = -1252. Easing
        // covers most of the distance early, hence more than 0.8 at half time.
        float half = (y() - kTop) / -kTop;
        if (attenuated)
            EXPECT_GT(half, 0.8f);
        else
            EXPECT_NEAR(half, 0.5f, 0.02f);
        EXPECT_EQ(count(Event::AUTOSCROLL_ENDED), 0);
        // One frame more than the remaining half, so that rounding in the summed frame times
        // cannot leave the scroll just short of its end.
        frames(31);
        EXPECT_FLOAT_EQ(y(), 0);
        EXPECT_EQ(count(Event::AUTOSCROLL_ENDED), 1);
        EXPECT_GT(count(Event::SCROLLING), 20);
        EXPECT_FALSE(view_->isAutoScrolling());
    }
    view_->scrollToTop(0.5f, false);
    frames(31);
    EXPECT_FLOAT_EQ(y(), kTop);
}

TEST_F(ScrollViewTest, DragMovesTheContainerAndStopsAtTheEdgesWithoutBounce) {
    view_->jumpToPercentVertical(50);
    drag(600, 700);
    // The container follows the finger one to one: -1252 + 100 = -1152. The four moves of the drag
    // still count as a single scroll, with one begin and one end.
    EXPECT_FLOAT_EQ(y(), kTop / 2 + 100);
    EXPECT_EQ(count(Event::SCROLLING_BEGAN), 1);
    EXPECT_EQ(count(Event::SCROLLING_ENDED), 1);
    view_->jumpToBottom();
    drag(600, 900);  // pull past the bottom
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_GT(count(Event::SCROLL_TO_BOTTOM), 0);
}

TEST_F(ScrollViewTest, WithBounceAPullGoesPastTheEdgeAndSpringsBack) {
    view_->setBounceEnabled(true);
    view_->jumpToBottom();
    float deepest = 0;
    // Takes the place of the fixture's listener, so it has to record the events itself; were both
    // active, the single BOUNCE_BOTTOM expected below would be counted twice. The depth is sampled
    // here because the container is back at 0 by the time the frames have run.
    view_->addEventListener([&](Ref*, Event e) {
        events_.push_back(e);
        deepest = std::max(deepest, y());
    });
    drag(600, 800);
    EXPECT_GT(deepest, 50) << "past the bottom edge, as the map's pull detection needs";
    EXPECT_LT(deepest, 200) << "with resistance";
    frames(30);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_EQ(count(Event::BOUNCE_BOTTOM), 1);
}

TEST_F(ScrollViewTest, ReleasedFlingKeepsScrollingAndSlowsDown) {
    view_->jumpToPercentVertical(50);
    EventDispatcher& d = Director::getInstance().getEventDispatcher();
    d.dispatchTouch(TouchPhase::Began, 0, Vec2(400, 500));
    for (int i = 1; i <= 5; ++i) {
        // A frame between moves gives the drag a duration, and so a speed of 20 points per frame
        // for the fling to carry on with.
        frames(1);
        d.dispatchTouch(TouchPhase::Moved, 0, Vec2(400, 500 + 20.f * i));
    }
    d.dispatchTouch(TouchPhase::Ended, 0, Vec2(400, 600));
    float released = y();
    frames(10);
    float later = y();
    EXPECT_GT(later, released);
    frames(10);
    // Both distances span ten frames, so the smaller second one shows a falling speed.
    EXPECT_LT(y() - later, later - released) << "it slows down";
}

TEST_F(ScrollViewTest, ScaledViewFollowsTheFingerInItsOwnSpace) {
    view_->setScale(0.5f);
    view_->jumpToPercentVertical(50);
    drag(300, 400);  // 100 points on the screen are 200 in the view
    EXPECT_NEAR(y(), kTop / 2 + 200, 0.01);
}

TEST_F(ScrollViewTest, TouchDisabledViewDoesNotScroll) {
    view_->jumpToPercentVertical(50);
    view_->setTouchEnabled(false);
    drag(600, 700);
    EXPECT_FLOAT_EQ(y(), kTop / 2);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerWhichKeepsItsTopWhenResized) {
    Node* child = Node::create();
    view_->addChild(child, 3, 77);
    EXPECT_EQ(child->getParent(), view_->getInnerContainer());
    EXPECT_EQ(view_->getChildByTag(77), child);
    Node* viaBase = Node::create();
    // The call through the base type must reach the view's own override, or the child would land
    // beside the container instead of inside it.
    static_cast<Node*>(view_)->addChild(viaBase, 2);
    EXPECT_EQ(viaBase->getParent(), view_->getInnerContainer());
    EXPECT_EQ(viaBase->getLocalZOrder(), 2);
    view_->jumpToTop();
    view_->setInnerContainerSize(Size(1600, 5000));
    // The top edge, y plus height, stays at 1536: -2504 + 4040 before and -3464 + 5000 after.
    EXPECT_FLOAT_EQ(y(), 1536 - 5000);
    view_->setInnerContainerSize(Size(100, 100));  // never smaller than the view
    EXPECT_EQ(view_->getInnerContainerSize(), Size(1600, 1536));
}

}  // namespace
}  // namespace enginetest
