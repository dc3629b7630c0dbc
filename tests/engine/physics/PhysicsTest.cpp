/*
 * Runs a live physics scene with gravity pulling down and checks that bodies move their nodes as
 * expected. The fixture puts balls and a static floor into the scene, the running helper advances
 * time, and the tests then compare node positions, velocities and body counts with values worked
 * out by hand. Body and node influence each other: simulation moves the node, and setting the
 * node's position moves the body.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

struct PhysicsFixture : ::testing::Test {
    PhysicsScene* scene = PhysicsScene::createWithGravity(Vec2(0, -980));
    // Members are initialised in the order they are declared, so scene has to stay above running,
    // which is built from it.
    animtest::RunningScene running{scene};

    Node* addBall(Vec2 at, float radius = 20) {
        Node* node = Node::create();
        node->setPosition(at);
        scene->addChild(node);
        PhysicsBody::attach(*node, PhysicsBody::createCircle(radius));
        return node;
    }

    // The position is the floor's centre and the box is 20 high, so its surface lies at y + 10. At
    // x 400 and 800 wide it spans x from 0 to 800.
    Node* addFloor(float y) {
        Node* floor = Node::create();
        floor->setPosition(400, y);
        scene->addChild(floor);
        PhysicsBody* body = PhysicsBody::createBox(Size(800, 20));
        body->setDynamic(false);
        body->setCategoryBitmask(1);
        PhysicsBody::attach(*floor, body);
        return floor;
    }
};

}  // namespace

TEST_F(PhysicsFixture, DynamicCircleFallsAboutFourHundredNinetyPointsInTheFirstSecond) {
    Node* ball = addBall(Vec2(400, 1000));
    running.seconds(1.0f);
    // If each step updates velocity before position, 60 steps give 490 + 490/60, about 498, which
    // is inside the tolerance of 12.
    float fallen = 1000 - ball->getPositionY();
    // Free fall gives ½ g t² = 490; stepping at 1/60 s adds under 2 %.
    EXPECT_NEAR(fallen, 490, 12);
    EXPECT_FLOAT_EQ(ball->getPositionX(), 400);
    EXPECT_NEAR(PhysicsBody::of(*ball)->getVelocity().y, -980, 20);
}

// A pair collides only if each body's category is in the other's mask. The floor keeps its default
// collision mask, so the ball's own mask decides: {4, 1} holds the floor's category 1 and lands,
// while {4, 2} does not and falls through.
TEST_F(PhysicsFixture, MasksDecideWhetherBodiesMeetOrPassThrough) {
    struct Case { uint32_t category, collision; bool landsOnFloor; };
    const Case cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu, true},
        {1, 4, false},   // a falling bubble: the floor (category 1) is not in its mask
        {2, 4, false},
        {4, 1, true},    // each one's category is in the other's mask
        {4, 2, false},
    };
    Node* floor = addFloor(500);
    PhysicsBody::of(*floor)->setContactTestBitmask(0xFFFFFFFFu);  // report whatever touches it
    int contacts = 0;
    scene->getPhysicsWorld().setContactBeginCallback([&](PhysicsBody& a, PhysicsBody& b) {
        EXPECT_TRUE(a.getNode() == floor || b.getNode() == floor);
        ++contacts;
    });
    float x = 50;
    std::vector<std::pair<Node*, bool>> balls;
    for (const Case& c : cases) {
        Node* ball = addBall(Vec2(x, 700));
        PhysicsBody* body = PhysicsBody::of(*ball);
        body->setCategoryBitmask(c.category);
        body->setCollisionBitmask(c.collision);
        balls.emplace_back(ball, c.landsOnFloor);
        // Balls of radius 20 set 100 apart leave gaps of 60, so they do not touch each other and
        // every contact involves the floor.
        x += 100;
    }
    running.seconds(1.5f);
    for (auto& [ball, lands] : balls) {
        // A landed ball rests at 500 + 10 + 20 = 530. One that passes falls about 1100 points in
        // 1.5 s, far below the limit of 300.
        if (lands) EXPECT_NEAR(ball->getPositionY(), 530, 3) << "ball at x " << ball->getPositionX();
        else EXPECT_LT(ball->getPositionY(), 300) << "ball at x " << ball->getPositionX();
    }
    // The first and fourth cases land. The floor's contact test mask accepts everything, yet the
    // balls that pass through it report no contact.
    EXPECT_EQ(contacts, 2);  // only the pairs that collide touch
}

TEST_F(PhysicsFixture, BodyIsRemovedWithItsNode) {
    // The RefPtr keeps the node alive after it leaves the tree, so that it can still be examined
    // below.
    RefPtr<Node> ball = addBall(Vec2(400, 1000));
    running.frames(2);
    EXPECT_EQ(scene->getPhysicsWorld().getBodyCount(), 1u);
    ball->removeFromParent();
    running.frames(2);
    EXPECT_EQ(scene->getPhysicsWorld().getBodyCount(), 0u);
    EXPECT_EQ(PhysicsBody::of(*ball), nullptr);
    float y = ball->getPositionY();
    running.frames(10);
    EXPECT_FLOAT_EQ(ball->getPositionY(), y);
}

// After ten frames both balls fall at roughly 160 points per second, so the test shows that the
// change stops a body already in motion.
TEST_F(PhysicsFixture, StaticOrDisabledBodiesStopMovingTheirNode) {
    Node* a = addBall(Vec2(200, 1000));
    Node* b = addBall(Vec2(600, 1000));
    running.frames(10);
    PhysicsBody::of(*a)->setDynamic(false);
    PhysicsBody::of(*b)->setEnabled(false);
    float ya = a->getPositionY(), yb = b->getPositionY();
    running.frames(20);
    EXPECT_FLOAT_EQ(a->getPositionY(), ya);
    EXPECT_FLOAT_EQ(b->getPositionY(), yb);
}

TEST_F(PhysicsFixture, VelocityDampingSpinAndMassAreHonoured) {
    Node* piece = Node::create();
    piece->setPosition(400, 600);
    scene->addChild(piece);
    PhysicsBody* body = PhysicsBody::createPolygon({{6, 8}, {-6, 8}, {-6, -8}, {6, -8}}, {1, 1, 0.5f});
    // Without gravity the path is easy to predict: 300 points per second for one second takes x
    // from 400 to 700. These settings are made before attaching and must survive it.
    body->setGravityEnable(false);
    body->setMass(1);
    body->setVelocity(Vec2(300, 0));
    body->setAngularVelocity(2);  // radians per second, counter-clockwise
    PhysicsBody::attach(*piece, body);
    running.seconds(1.0f);
    EXPECT_NEAR(body->getMass(), 1, 1e-4);
    EXPECT_NEAR(piece->getPositionX(), 700, 2);
    EXPECT_NEAR(piece->getPositionY(), 600, 0.5);
    EXPECT_NEAR(piece->getRotation(), -radiansToDegrees(2), 1);  // clockwise degrees
    // Damping at rate 3 lets the piece travel at most 300 / 3 = 100 points further, hence the
    // limit of 800, and leaves a speed of about 300 · e⁻³ = 15.
    body->setLinearDamping(3);
    running.seconds(1.0f);
    EXPECT_LT(piece->getPositionX(), 800);
    EXPECT_LT(body->getVelocity().x, 30);
}

TEST_F(PhysicsFixture, NodeMovedByHandTakesItsBodyAlongInsideAMovedParent) {
    Node* layer = Node::create();
    layer->setPosition(100, 50);
    scene->addChild(layer);
    Node* ball = Node::create();
    ball->setPosition(300, 500);
    layer->addChild(ball);
    PhysicsBody* body = PhysicsBody::createCircle(20);
    body->setGravityEnable(false);
    body->setVelocity(Vec2(0, 60));
    PhysicsBody::attach(*ball, body);
    running.seconds(1.0f);
    EXPECT_NEAR(ball->getPositionY(), 560, 1);  // in the layer's space
    // The body must follow this jump and keep its velocity: one frame at 60 points per second
    // gives y = 1. A body left behind would pull the node back to about 561.
    ball->setPosition(0, 0);
    running.frames(1);
    EXPECT_NEAR(ball->getPositionY(), 1, 0.1);
    EXPECT_NEAR(ball->getPositionX(), 0, 0.1);
}
