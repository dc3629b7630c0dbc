/*
 * Runs one scene's simulation, with nodes in points and clockwise degrees and Box2D in metres and
 * counterclockwise radians. Each update first matches the simulated bodies to the nodes running in
 * the scene, then pushes moves made by hand into Box2D, takes fixed steps and writes the results
 * back to the nodes. Contacts found while stepping wait in begun and reach the callback last, when
 * the body list is no longer being walked.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

constexpr int kMaxStepsPerFrame = 8;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

PhysicsBody* bodyOf(b2Fixture* f) {
    return reinterpret_cast<PhysicsBody*>(f->GetUserData().pointer);
}

}  // namespace

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    PhysicsBody* ba = bodyOf(a);
    PhysicsBody* bb = bodyOf(b);
    if (!ba || !bb) return true;
    // Both sides must agree. Category 1 with mask 2 against category 2 with mask 0 gives 1 & 0 in
    // the first test, so the pair passes through each other.
    return (ba->getCategoryBitmask() & bb->getCollisionBitmask()) != 0 &&
           (bb->getCategoryBitmask() & ba->getCollisionBitmask()) != 0;
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    PhysicsBody* a = bodyOf(contact->GetFixtureA());
    PhysicsBody* b = bodyOf(contact->GetFixtureB());
    if (!a || !b || !onBegin) return;
    // One side's interest is enough here, unlike in ShouldCollide.
    if ((a->getCategoryBitmask() & b->getContactTestBitmask()) == 0 &&
        (b->getCategoryBitmask() & a->getContactTestBitmask()) == 0) {
        return;
    }
    // Reported after the step: the world must not change inside it.
    begun.emplace_back(a, b);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>()), scene_(scene) {
    impl_->world.SetContactFilter(impl_.get());
    impl_->world.SetContactListener(impl_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // The bodies outlive the world; they must forget their Box2D bodies.
    for (PhysicsBody* body : std::vector<PhysicsBody*>(impl_->bodies)) physics::removeFromWorld(*body);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    impl_->world.SetGravity(physics::toMeters(gravity));
}

Vec2 PhysicsWorld::getGravity() const {
    return physics::toPoints(impl_->world.GetGravity());
}

void PhysicsWorld::setContactBeginCallback(ContactCallback callback) {
    impl_->onBegin = std::move(callback);
}

size_t PhysicsWorld::getBodyCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::update(float dt) {
    // Join and drop bodies first. The registry is copied: nothing here may
    // run game code, but detaching edits it.
    auto bodies = physics::registry();
    for (auto& ref : bodies) {
        PhysicsBody& body = *ref;
        auto& impl = body.impl();
        Node* node = impl.node.get();
        if (!node) continue;
        bool here = node->isRunning() && node->getScene() == &scene_;
        if (here) {
            if (!impl.body) physics::addToWorld(body, *impl_);
            continue;
        }
        // A body simulated by another world is left for that world to remove.
        if (impl.world == impl_.get()) physics::removeFromWorld(body);
        // A node that ran and left, or that only we still hold, is gone for good.
        if (!node->isRunning() && (impl.joinedOnce || node->getReferenceCount() <= 1)) physics::detach(body);
    }

    // Bodies follow nodes that the game moved by hand since the last step.
    for (PhysicsBody* body : impl_->bodies) {
        auto& impl = body->impl();
        Node& node = *impl.node;
        if (node.getPosition() != impl.syncedPosition || node.getRotation() != impl.syncedRotation) {
            impl.body->SetTransform(physics::toMeters(physics::scenePosition(node)),
                                    -degreesToRadians(physics::sceneRotation(node)));
            // SetTransform does not wake a sleeping body, which would then hang where it was put.
            impl.body->SetAwake(true);
            impl.syncedPosition = node.getPosition();
            impl.syncedRotation = node.getRotation();
        }
    }

    // Time short of a whole step carries over: 0.04 s at speed 1 takes two steps and leaves about
    // 0.0067 s for the next frame.
    pending_ += static_cast<double>(dt) * speed_;
    int steps = 0;
    // The small tolerance lets a frame of one step's length count even when rounding leaves the
    // sum just short.
    while (pending_ >= kStep - 1e-6 && steps < kMaxStepsPerFrame) {
        impl_->world.Step(kStep, kVelocityIterations, kPositionIterations);
        pending_ -= kStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) pending_ = 0;  // a long stall is not caught up
    // A step taken within that tolerance can leave a tiny negative rest.
    if (pending_ < 0) pending_ = 0;
    if (steps == 0) return;

    for (PhysicsBody* body : impl_->bodies) {
        auto& impl = body->impl();
        b2Body* b = impl.body;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        Node& node = *impl.node;
        Vec2 scenePoint = physics::toPoints(b->GetPosition());
        const Node* parent = node.getParent();
        node.setPosition(parent ? parent->convertToNodeSpace(scenePoint) : scenePoint);
        if (body->isRotationEnabled()) {
            // sceneRotation includes the node's own angle, so subtracting it leaves the ancestors'
            // share. With ancestors at 30 degrees and the body at 50 clockwise, the node gets 20.
            float parentRotation = physics::sceneRotation(node) - node.getRotation();
            node.setRotation(-radiansToDegrees(b->GetAngle()) - parentRotation);
        }
        // Read back from the node, so the exact comparison in the next update sees no change
        // unless something else moved it.
        impl.syncedPosition = node.getPosition();
        impl.syncedRotation = node.getRotation();
    }

    if (!impl_->begun.empty()) {
        auto begun = std::move(impl_->begun);
        impl_->begun.clear();
        if (impl_->onBegin) {
            // The copy keeps the running function alive if it replaces the callback; the pairs'
            // references keep both bodies alive meanwhile.
            auto callback = impl_->onBegin;
            for (auto& [a, b] : begun) callback(*a, *b);
        }
    }
}

}  // namespace engine
