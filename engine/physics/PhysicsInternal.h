#pragma once

// Shared by the physics sources only: Box2D stays out of public headers.

#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

struct PhysicsBody::Shape {
    enum class Kind { Circle, Polygon } kind = Kind::Circle;
    float radius = 0;
    Vec2 offset;
    std::vector<Vec2> points;  // polygon corners, offset already added
};

struct PhysicsBody::Impl {
    std::vector<Shape> shapes;
    PhysicsMaterial material;
    RefPtr<Node> node;                   // kept so its state can be checked safely
    b2Body* body = nullptr;              // while in a world
    PhysicsWorld::Impl* world = nullptr;
    bool joinedOnce = false;             // its node has run in a world
    Vec2 syncedPosition;                 // what the world last gave the node
    float syncedRotation = 0;
};

struct PhysicsWorld::Impl : public b2ContactFilter, public b2ContactListener {
    Impl() : world(b2Vec2(0, 0)) {}
    b2World world;
    std::vector<PhysicsBody*> bodies;    // in the world (each held by the registry)
    ContactCallback onBegin;
    std::vector<std::pair<RefPtr<PhysicsBody>, RefPtr<PhysicsBody>>> begun;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
};

namespace physics {

constexpr float kPtm = PhysicsWorld::kPointsPerMeter;

inline b2Vec2 toMeters(Vec2 p) { return b2Vec2(p.x / kPtm, p.y / kPtm); }
inline Vec2 toPoints(b2Vec2 p) { return Vec2(p.x * kPtm, p.y * kPtm); }

/// Every body given to a node, in the order they were attached.
std::vector<RefPtr<PhysicsBody>>& registry();

/// Creates the Box2D body of a body whose node runs in the world.
void addToWorld(PhysicsBody& body, PhysicsWorld::Impl& world);
/// Destroys its Box2D body (it stays attached to its node).
void removeFromWorld(PhysicsBody& body);
/// Drops a body from its node and the registry.
void detach(PhysicsBody& body);

/// The node's anchor position in scene space and its clockwise rotation
/// there (ancestors' rotations added; scale and skew of ancestors are taken
/// to be uniform).
Vec2 scenePosition(const Node& node);
float sceneRotation(const Node& node);

}  // namespace physics
}  // namespace engine
