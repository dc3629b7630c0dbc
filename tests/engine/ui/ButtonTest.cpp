/*
 * Sends touches through the Director's event dispatcher and checks what buttons, panels and scroll
 * views make of them. A gesture is a Began followed by Moved and then Ended or Cancelled, under
 * the same touch id; the buttons append the events they report to a vector in the test. The tests
 * vary what stands between finger and button: state, scale, overlapping widgets, a scrolling
 * container and a perspective camera. The dispatcher's return value tells whether the touch was
 * taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/SceneFixture.h"

using namespace engine;

namespace enginetest {
namespace {

using Type = Widget::TouchEventType;

class ButtonTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The texture stays in the shared cache between tests, so it is made once.
        if (!TextureCache::getInstance().getTextureForKey("test/button100x50")) {
            std::vector<uint8_t> px(100 * 50 * 4, 255);
            TextureCache::getInstance().addTexture("test/button100x50", Texture2D::createWithStraightRGBA(100, 50, px));
        }
    }
    // A 100 x 50 button centred at (x, y) that records its events.
    Button* button(float x, float y, std::vector<Type>& events) {
        Button* b = Button::create("test/button100x50");
        b->setPosition(x, y);
        // The vector is held by reference and must outlive the button. The button itself has no
        // parent yet; the caller adds it to the scene.
        b->addTouchEventListener([&events](Ref*, Type t) { events.push_back(t); });
        return b;
    }
    bool touch(TouchPhase phase, float x, float y) {
        // The touch id is 0 throughout, so one gesture has to end before the next begins.
        return Director::getInstance().getEventDispatcher().dispatchTouch(phase, 0, Vec2(x, y));
    }
};

TEST_F(ButtonTest, TapInsideReportsBeganMovedEndedAndClicks) {
    std::vector<Type> events;
    int clicks = 0;
    Button* b = button(400, 300, events);
    b->addClickEventListener([&](Ref*) { ++clicks; });
    scene()->addChild(b);
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    // Centred at (400, 300), the button covers 350 to 450 across and 275 to 325 up, so this point
    // and the moved one are both inside.
    EXPECT_TRUE(touch(TouchPhase::Began, 360, 290));
    EXPECT_TRUE(b->isHighlighted());
    touch(TouchPhase::Moved, 365, 292);
    touch(TouchPhase::Ended, 365, 292);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(ButtonTest, ReleaseOutsideOrCancelReportsCancelledWithoutClick) {
    std::vector<Type> events;
    int clicks = 0;
    Button* b = button(400, 300, events);
    b->addClickEventListener([&](Ref*) { ++clicks; });
    scene()->addChild(b);
    touch(TouchPhase::Began, 400, 300);
    // x 600 lies beyond the right edge at 450. The highlight goes as soon as the finger leaves,
    // but the button keeps the gesture and still reports how it ends.
    touch(TouchPhase::Moved, 600, 300);
    EXPECT_FALSE(b->isHighlighted());
    touch(TouchPhase::Ended, 600, 300);
    touch(TouchPhase::Began, 400, 300);
    touch(TouchPhase::Cancelled, 400, 300);
    // Leaving and letting go gives the same final event as a cancelled touch, so a listener needs
    // one branch for both.
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED, Type::BEGAN, Type::CANCELED}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DisabledHiddenOrTouchDisabledButtonTakesNoTouch) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        // The parent is passed too, for the case that hides the button through it.
        void (*apply)(Button&, Node&);
    };
    const Case cases[] = {
        {"disabled", [](Button& b, Node&) { b.setEnabled(false); }},
        {"touch disabled", [](Button& b, Node&) { b.setTouchEnabled(false); }},
        {"hidden parent", [](Button&, Node& parent) { parent.setVisible(false); }},
        {"touch outside", [](Button& b, Node&) { b.setPosition(700, 1000); }},
    };
    for (const Case& c : cases) {
        std::vector<Type> events;
        Node* parent = Node::create();
        Button* b = button(400, 300, events);
        parent->addChild(b);
        scene()->addChild(parent);
        c.apply(*b, *parent);
        EXPECT_FALSE(touch(TouchPhase::Began, 400, 300)) << c.name;
        touch(TouchPhase::Ended, 400, 300);
        EXPECT_TRUE(events.empty()) << c.name;
        // The next case starts with no button left over at the same place to take the touch.
        parent->removeFromParent();
    }
}

TEST_F(ButtonTest, ButtonScaledToNothingTakesNoTouchAnywhere) {
    std::vector<Type> events;
    Button* b = button(400, 300, events);
    b->setScale(0);  // a dialog about to pop up
    scene()->addChild(b);
    // A scale of zero has no inverse, so a screen point cannot be brought into the button's space.
    // Points far from the button are tried too: if the identity stood in for the inverse, (0, 0)
    // would land on the button's corner and count as a hit.
    for (Vec2 p : {Vec2(400, 300), Vec2(600, 900), Vec2(401, 641), Vec2(0, 0)})
        EXPECT_FALSE(touch(TouchPhase::Began, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, DisabledButtonShowsItsDisabledPicture) {
    std::vector<uint8_t> px(10 * 10 * 4, 128);
    TextureCache::getInstance().addTexture("test/disabled10", Texture2D::createWithStraightRGBA(10, 10, px));
    Button* b = Button::create("test/button100x50", "", "test/disabled10");
    scene()->addChild(b);
    EXPECT_TRUE(b->getRendererNormal()->isVisible());
    b->setEnabled(false);
    // The pictures are separate child renderers, and a change of state switches which one is
    // visible.
    EXPECT_FALSE(b->getRendererNormal()->isVisible());
    EXPECT_TRUE(b->getRendererDisabled()->isVisible());
    b->setEnabled(true);
    EXPECT_TRUE(b->getRendererNormal()->isVisible());
}

TEST_F(ButtonTest, SwallowingButtonHidesTheTouchFromTheOneBelow) {
    for (bool swallow : {true, false}) {
        std::vector<Type> below, above;
        Button* lower = button(400, 300, below);
        Button* upper = button(400, 300, above);
        // The upper button was added later, so it is asked first. Its setting decides whether the
        // lower one hears of the touch at all.
        upper->setSwallowTouches(swallow);
        scene()->addChild(lower);
        scene()->addChild(upper);
        touch(TouchPhase::Began, 400, 300);
        touch(TouchPhase::Ended, 400, 300);
        // The count is two in both rounds, for BEGAN and ENDED.
        EXPECT_EQ(above.size(), 2u);
        EXPECT_EQ(below.size(), swallow ? 0u : 2u) << "swallow " << swallow;
        lower->removeFromParent();
        upper->removeFromParent();
    }
}

TEST_F(ButtonTest, PanelWithTouchEnabledBlocksWhatLiesBelow) {
    std::vector<Type> events;
    scene()->addChild(button(400, 300, events));
    Panel* blocker = Panel::create();
    blocker->setContentSize(Size(800, 1280));
    blocker->setTouchEnabled(true);
    // The high z puts the panel over the button, and its size covers the screen. Having no
    // listener does not matter: the touch is still taken, so Began returns true.
    scene()->addChild(blocker, 999999);
    EXPECT_TRUE(touch(TouchPhase::Began, 400, 300));
    touch(TouchPhase::Ended, 400, 300);
    EXPECT_TRUE(events.empty());
    // With touch disabled the panel stays in place and visible but lets the touch through.
    blocker->setTouchEnabled(false);
    touch(TouchPhase::Began, 400, 300);
    touch(TouchPhase::Ended, 400, 300);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ButtonTest, DraggingAButtonInAScrollViewScrollsAndCancelsThePress) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(800, 600));
    view->setInnerContainerSize(Size(800, 2000));
    scene()->addChild(view);
    std::vector<Type> events;
    Button* b = button(400, 1700, events);  // in the container; shown near the view's top
    view->addChild(b);
    // The starting position is read, not assumed. Adding it to 1700 turns the button's height in
    // the container into a height on screen, as the view sits at the origin unscaled.
    float y0 = view->getInnerContainerPosition().y;
    ASSERT_TRUE(b->hitTest(Vec2(400, 1700 + y0)));
    touch(TouchPhase::Began, 400, 1700 + y0);
    touch(TouchPhase::Moved, 400, 1700 + y0 + 40);  // finger up: towards the bottom
    touch(TouchPhase::Ended, 400, 1700 + y0 + 40);
    // The container follows the finger one to one: 40 up on screen is 40 up for the container.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, y0 + 40);
    ASSERT_FALSE(events.empty());
    // The first and last events are checked, leaving open how many MOVED events come before the
    // view takes over.
    EXPECT_EQ(events.front(), Type::BEGAN);
    EXPECT_EQ(events.back(), Type::CANCELED);
    // A button scrolled out of the view is not hit through the clipping.
    EXPECT_FALSE(b->isClippingParentContainsPoint(Vec2(400, 700)));
}

TEST_F(ButtonTest, TiltedButtonUnderPerspectiveCameraIsHitWhereItShows) {
    std::vector<Type> events;
    Button* b = button(400, 900, events);
    b->setScale(3);  // 300 x 150
    b->setRotationX(20);
    // The mask matches the camera flag set below, which ties the button to this camera.
    b->setCameraMask(2);
    scene()->addChild(b);
    Camera* camera = Camera::createPerspective(100, 800.f / 1280, 1, 1280);
    camera->setPosition3D(Vec3(400, 540, 400));
    camera->lookAt(Vec3(400, 640, 100));
    camera->setCameraFlag(2);
    scene()->addChild(camera);
    Vec3 centre = b->getNodeToWorldTransform().transformPoint(Vec3(50, 25, 0));
    Vec2 shown = camera->projectToScreen(centre);
    // Guards the test itself: were the button drawn near its flat position, hit testing without
    // the camera would pass as well.
    ASSERT_GT(std::fabs(shown.y - 900), 20) << "the camera moves the button on screen";
    Vec2 viaWidget = Widget::nodeToScreen(*b, Vec2(50, 25));
    EXPECT_NEAR(viaWidget.x, shown.x, 0.01);
    EXPECT_NEAR(viaWidget.y, shown.y, 0.01);
    // Aims at the other side of 900 from where the button shows. If it showed at 870, 30 below,
    // the touch would go to 960 and must miss.
    EXPECT_FALSE(touch(TouchPhase::Began, 400, 900 + (900 - shown.y) * 2));
    EXPECT_TRUE(touch(TouchPhase::Began, shown.x, shown.y));
    touch(TouchPhase::Ended, shown.x, shown.y);
    // The missed Began left no event, so the list holds the second touch alone.
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
}

}  // namespace
}  // namespace enginetest
