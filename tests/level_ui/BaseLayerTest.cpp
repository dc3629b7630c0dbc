/*
 * Checks the base of the level dialogs: how a layout is scaled and placed for a screen shape,
 * where added layouts sit, that an open dialog keeps touches from what lies beneath, and how a
 * button reacts to being pressed. Layout fitting is tested through static calls on a bare node,
 * while the touch tests need the running scene that SetUp() creates. Colour changes are checked at
 * once, but the squeeze is an action and needs frames to show.
 */
#include "level_ui/BaseLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "tests/progress/ProgressFixture.h"

class BaseLayerTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        engine::Director::getInstance().setFrameSize(engine::Size(800, 1280));
        scene_ = runEmptyScene();
    }
    engine::Scene* scene_ = nullptr;
};

TEST_F(BaseLayerTest, LayoutsFitTheScreen) {
    // On 3:4 the width to height ratio is 0.75, which is 0.125 above the design's 0.625, so the
    // scale is 1 - 0.125 = 0.875 and x is (800 - 700) / 2 = 50. On 9:16 the height is about
    // 1422.2, leaving 71.1 below the layout.
    const struct {
        const char* name;
        engine::Size visible;
        float scale, x, y;
    } cases[] = {
        {"design size", {800, 1280}, 1.0f, 0, 0},
        {"9:16 keeps its size, centred", {800, 800 * 16 / 9.0f}, 1.0f, 0, (800 * 16 / 9.0f - 1280) / 2},
        {"3:4 shrinks by 7/8 onto the bottom edge", {800, 800 * 4 / 3.0f}, 0.875f, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<engine::Node> layout(engine::Node::create());
        BaseLayer::fitLayout(layout.get(), c.visible);
        EXPECT_NEAR(layout->getScale(), c.scale, 1e-4);
        EXPECT_NEAR(layout->getPositionX(), c.x, 1e-2);
        EXPECT_NEAR(layout->getPositionY(), c.y, 1e-2);
    }
    // The result is about 0.2917; a tolerance of 1e-12 would fail if the ratio were worked out in
    // float.
    EXPECT_NEAR(BaseLayer::layoutScale({800, 600}), 1 - (800.0 / 600 - 0.625), 1e-12) << "in double precision";
}

TEST_F(BaseLayerTest, AddedLayoutsSitAboveTheBackground) {
    BaseLayer* dialog = BaseLayer::create();
    ASSERT_NE(dialog, nullptr);
    engine::Node* layout = engine::Node::create();
    dialog->addLayout(layout);
    EXPECT_EQ(layout->getParent(), dialog);
    EXPECT_EQ(layout->getLocalZOrder(), BaseLayer::kLayoutZOrder);
    EXPECT_EQ(dialog->getChildren().back(), layout);
}

TEST_F(BaseLayerTest, NothingBeneathAnOpenDialogCanBeTouched) {
    int beneath = 0;
    engine::Node* board = engine::Node::create();
    scene_->addChild(board);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true would claim the touch, so the count stays 0 only if the dialog takes it
    // first.
    listener->onTouchBegan = [&beneath](engine::Touch*, void*) {
        ++beneath;
        return true;
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, board);

    scene_->addChild(BaseLayer::create(), 10);
    auto& events = engine::Director::getInstance().getEventDispatcher();
    // The centre and two opposite corners, to show that the dialog covers the whole screen and not
    // just its layout.
    for (engine::Vec2 at : {engine::Vec2(400, 640), engine::Vec2(1, 1), engine::Vec2(799, 1279)}) {
        EXPECT_TRUE(events.dispatchTouch(engine::TouchPhase::Began, 1, at));
        events.dispatchTouch(engine::TouchPhase::Ended, 1, at);
    }
    EXPECT_EQ(beneath, 0);
}

TEST_F(BaseLayerTest, TouchFeedbackSqueezesAndRestoresTheButton) {
    BaseLayer* dialog = BaseLayer::create();
    scene_->addChild(dialog);
    engine::Node* button = engine::Node::create();
    dialog->addChild(button);
    using Type = engine::Widget::TouchEventType;

    dialog->TouchCallBack(button, Type::BEGAN);
    EXPECT_EQ(button->getColor(), engine::Color3B(250, 250, 255));
    runFrames(6);
    EXPECT_LT(button->getScale(), 1.0f);
    // Ending restores scale and colour within the call, with no frame run, and must also stop the
    // squeeze, or it would shrink the button again.
    dialog->TouchCallBack(button, Type::ENDED);
    EXPECT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0);

    dialog->TouchCallBack(button, Type::BEGAN);
    runFrames(6);
    // Cancelling resets the colour at once but eases the scale back: still below 1 after 6 frames,
    // and at 1 after 18.
    dialog->TouchCallBack(button, Type::CANCELED);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    runFrames(6);
    EXPECT_LT(button->getScale(), 1.0f) << "a short squeeze back";
    runFrames(12);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}
