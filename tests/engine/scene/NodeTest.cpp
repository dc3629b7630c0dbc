/*
 * Builds small node trees under the fixture's running scene and checks what the tree does to them:
 * child order, enter and exit calls, transforms, cascaded colour, cameras and lifetime. Recorder
 * nodes write their calls into a string owned by the test, and watched nodes raise a flag when
 * they are freed. Nodes from create start out held by the autorelease pool, so a test that expects
 * removal to free one first runs a frame, which leaves the parent's reference alone. The Director
 * and the notification centre are shared, so changes made to them outlast a test unless undone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/NotificationCenter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/engine/SceneFixture.h"

using namespace engine;

namespace {

class NodeTest : public enginetest::SceneFixture {};

// Records enter and exit calls, and may change the tree while it enters.
struct Recorder : Node {
    // Not owned. The string must outlive the node's last exit call, which also writes to it.
    std::string* log;
    std::string id;
    // Runs after the node's own entry is logged but before Node::onEnter, so its changes to the
    // tree come in the middle of the parent's walk over its children.
    std::function<void()> onEnterDo;
    // The result belongs to the autorelease pool, so it has to be added to a parent before the
    // frame ends.
    static Recorder* make(std::string* log, std::string id) {
        auto* r = new Recorder;
        r->log = log;
        r->id = std::move(id);
        r->autorelease();
        return r;
    }
    // The log is written before the base call, which passes the event on to the children; a parent
    // therefore appears ahead of its subtree.
    void onEnter() override {
        *log += id + ".enter ";
        if (onEnterDo) onEnterDo();
        Node::onEnter();
    }
    void onExit() override {
        *log += id + ".exit ";
        Node::onExit();
    }
};

TEST_F(NodeTest, EqualZKeepsInsertionOrderAndLookUpWorks) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1, 10);
    parent->addChild(b, 0, "b");
    parent->addChild(c, 1, 30);
    ASSERT_EQ(parent->getChildren().size(), 3u);
    // Sorting by z puts b (0) first; a and c share z 1 and stay in the order they were added.
    // Moving c to -1 then gives c, b, a.
    EXPECT_EQ(parent->getChildren()[0], b);
    EXPECT_EQ(parent->getChildren()[1], a);
    EXPECT_EQ(parent->getChildren()[2], c);
    EXPECT_EQ(parent->getChildByTag(30), c);
    EXPECT_EQ(parent->getChildByName("b"), b);
    EXPECT_EQ(scene()->findDescendantByName("b"), b);
    c->setLocalZOrder(-1);
    EXPECT_EQ(parent->getChildren()[0], c);
    parent->removeChildByTag(10);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(parent->getChildByTag(10), nullptr);
}

TEST_F(NodeTest, EnterAndExitReachTheSubtreeAndTreeChangesDuringThemAreSafe) {
    std::string log;
    Recorder* parent = Recorder::make(&log, "p");
    Recorder* child = Recorder::make(&log, "c");
    Recorder* sibling = Recorder::make(&log, "s");
    parent->addChild(child);
    parent->addChild(sibling);
    // The child removes its sibling and adds a new node while entering.
    child->onEnterDo = [&] {
        // The sibling has not been entered yet, so it must be skipped, while the node added next
        // must still be entered once. That is why the log has no entry for s, neither here nor on
        // exit.
        sibling->removeFromParent();
        parent->addChild(Recorder::make(&log, "n"));
    };
    // The scene is already running, so adding the parent starts the enter calls at once.
    scene()->addChild(parent);
    EXPECT_EQ(log, "p.enter c.enter n.enter ");
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, "p.exit c.exit n.exit ");
}

TEST_F(NodeTest, WorldAndNodeSpaceRoundTrip) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    parent->setPosition(100, 200);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(10, 0);
    Vec2 world = child->convertToWorldSpace(Vec2(0, 0));
    // Clockwise quarter turn maps +x to -y, then scale 2.
    EXPECT_NEAR(world.x, 100, 1e-3);
    // The child's (10, 0) turns to (0, -10), doubles to (0, -20) and is added to (100, 200), which
    // gives (100, 180).
    EXPECT_NEAR(world.y, 180, 1e-3);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    Node* anchored = Node::create();
    scene()->addChild(anchored);
    anchored->setContentSize(Size(40, 20));
    anchored->setAnchorPoint(Vec2(0.5f, 0.5f));
    anchored->setPosition(50, 50);
    anchored->setScaleX(-1);  // mirrored about its anchor
    Rect box = anchored->getBoundingBox();
    // Half of the width of 40 on either side of x 50 gives 30 to 70. Mirroring swaps the edges,
    // yet the box keeps its minimum below its maximum; local x 0 now lies at 70.
    EXPECT_NEAR(box.getMinX(), 30, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 70, 1e-3);
    EXPECT_NEAR(anchored->convertToWorldSpace(Vec2(0, 0)).x, 70, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // Switching the cascade on applies the opacity set earlier, without a further setOpacity.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, shown as 64. The
    // child's own opacity stays separate from the displayed one.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(NodeTest, AutoreleasePoolDrainsEveryFrame) {
    bool looseFreed = false, keptFreed = false, madeInFrameFreed = false;
    enginetest::WatchedNode::create(looseFreed);  // nobody takes it
    auto* kept = enginetest::WatchedNode::create(keptFreed);
    scene()->addChild(kept);
    EXPECT_FALSE(looseFreed);  // alive until the frame ends
    frames(1);
    EXPECT_TRUE(looseFreed);
    EXPECT_FALSE(keptFreed);
    EXPECT_EQ(kept->getReferenceCount(), 1);  // the parent's alone

    // Made during a frame (by a timer), it lives to the end of that frame.
    bool aliveAfterCreation = false;
    kept->scheduleOnce([&](float) {
        enginetest::WatchedNode::create(madeInFrameFreed);
        aliveAfterCreation = !madeInFrameFreed;
    }, 0, "make");
    frames(1);
    EXPECT_TRUE(aliveAfterCreation);
    EXPECT_TRUE(madeInFrameFreed);
    // The parent held the last reference, so the node is freed inside this call and not at the end
    // of a frame. kept must not be used afterwards.
    kept->removeFromParent();
    EXPECT_TRUE(keptFreed);
}

TEST_F(NodeTest, AFreedNodeHearsNoMoreNotifications) {
    bool freed = false;
    auto* dialog = enginetest::WatchedNode::create(freed);
    scene()->addChild(dialog);
    int heard = 0;
    NotificationCenter::getInstance().addObserver(dialog, "_coin_reward", [&, dialog](Ref*) {
        ++heard;
        dialog->setVisible(true);  // touches the node, as a coin display would
    });
    NotificationCenter::getInstance().postNotification("_coin_reward");
    // Lets the pool give up its reference; otherwise the removal below would not free the dialog.
    frames(1);
    dialog->removeFromParent();  // closed without removing its observer
    ASSERT_TRUE(freed);
    NotificationCenter::getInstance().postNotification("_coin_reward");
    EXPECT_EQ(heard, 1);
    // The observer was registered with the dialog as its target, and it goes when the dialog is
    // freed. The callback holds a plain pointer and would otherwise touch freed memory.
    EXPECT_EQ(NotificationCenter::getInstance().observerCount("_coin_reward"), 0);
}

TEST_F(NodeTest, CameraMaskAppliesToChildrenWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // With false the mask stays on this node; without the argument it is passed down to the
    // children.
    parent->setCameraMask(4, false);
    EXPECT_EQ(child->getCameraMask(), kCameraFlagDefault);
    parent->setCameraMask(2);
    EXPECT_EQ(child->getCameraMask(), 2);
}

TEST_F(NodeTest, ReplacedSceneExitsAtTheNextFrame) {
    std::string log;
    scene()->addChild(Recorder::make(&log, "old"));
    // Drops the enter call logged when the old node joined the running scene.
    log.clear();
    Scene* next = Scene::create();
    next->addChild(Recorder::make(&log, "new"));
    // The switch is put off to the next frame, so code running in the old scene can finish first.
    // The old scene exits before the new one enters.
    Director::getInstance().replaceScene(next);
    EXPECT_EQ(log, "");
    frames(1);
    EXPECT_EQ(log, "old.exit new.enter ");
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    Director::getInstance().end();  // before the log goes out of scope
}

TEST_F(NodeTest, VisibleSizeFollowsTheFrameAspectAtFixedWidth) {
    Director& d = Director::getInstance();
    d.setFrameSize(Size(1080, 2340));
    EXPECT_FLOAT_EQ(d.getVisibleSize().width, 800);
    EXPECT_NEAR(d.getVisibleSize().height, 800.0f * 2340 / 1080, 1e-3);
    // The Director is shared with later tests, so the frame gets its 800 by 1280 size back.
    d.setFrameSize(Size(800, 1280));
}

TEST_F(NodeTest, PerspectiveCameraSeesAnXTiltedNodeNarrowerAtItsFarEdge) {
    Size vs = Director::getInstance().getVisibleSize();
    Camera* cam = Camera::createPerspective(60, vs.width / vs.height, 1, 2000);
    cam->setPosition3D(Vec3(vs.width / 2, vs.height / 2, 1100));
    cam->lookAt(Vec3(vs.width / 2, vs.height / 2, 0));
    scene()->addChild(cam);
    Node* plate = Node::create();
    plate->setContentSize(Size(200, 200));
    plate->setAnchorPoint(Vec2(0.5f, 0.5f));
    plate->setPosition(vs.width / 2, vs.height / 2);
    plate->setRotationX(20);
    scene()->addChild(plate);
    Mat4 m = plate->getNodeToWorldTransform();
    // Takes a corner in the plate's own coordinates to the world and then through the camera to
    // the screen. Untilted, both edges would come out equally wide.
    auto screen = [&](float x, float y) {
        Vec3 w = m.transformPoint(Vec3(x, y, 0));
        return cam->projectToScreen(w);
    };
    float bottomWidth = screen(200, 0).x - screen(0, 0).x;
    float topWidth = screen(200, 200).x - screen(0, 200).x;
    // Positive tilt takes the top edge away from the viewer.
    EXPECT_LT(topWidth, bottomWidth);
    // A camera is listed by the scene while it is in the tree and leaves the list when it is
    // removed.
    ASSERT_EQ(scene()->getCameras().size(), 1u);
    cam->removeFromParent();
    EXPECT_TRUE(scene()->getCameras().empty());
}

// A node whose destructor takes another node off its parent, as a layer
// that hands its pooled effects back does.
struct Releaser : Node {
    RefPtr<Node> other;
    // The body runs before the members are destroyed, so the reference still keeps the other node
    // alive during the removal.
    ~Releaser() override { if (other) other->removeFromParent(); }
};

TEST_F(NodeTest, ChildGoingWithItsParentMayTakeASiblingOffIt) {
    auto* parent = new Node();
    auto* releaser = new Releaser();
    RefPtr<Node> sibling(Node::create());
    releaser->other = sibling;
    // The order matters: children go in the order added, so the sibling is still in the parent's
    // list when the releaser's destructor changes that list.
    parent->addChild(releaser);
    parent->addChild(sibling.get());
    // Gives up the test's reference from new. The parent now holds the last one, so the releaser
    // dies with it.
    releaser->release();
    parent->release();  // the releaser goes first and reaches for its sibling
    EXPECT_EQ(sibling->getParent(), nullptr);
}

}  // namespace
