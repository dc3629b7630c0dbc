#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Node;
class PhysicsWorld;

/// Surface of a shape. Mass follows from density and area unless a body's
/// mass is set.
struct PhysicsMaterial {
    float density = 1.0f;
    float restitution = 0.0f;
    float friction = 0.5f;
};

/// A rigid body that moves a node. Give it to a node with attach(); once the
/// node runs in a PhysicsScene the body joins that scene's world, and from
/// then on the node's position and rotation follow the body every frame.
/// Moving the node by hand moves the body there too. The body dies with its
/// node: when the node leaves the scene the body leaves the world for good.
///
/// Shapes are in the node's points, centred on the node's position (its
/// anchor point) plus the shape's offset; the node's scale does not change
/// them.
///
/// Two bodies collide when each one's category is in the other's collision
/// mask; they report a contact to the world's call-back when a category is in
/// the other's contact mask as well.
class PhysicsBody : public Ref {
public:
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {}, const Vec2& offset = {});
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = {}, const Vec2& offset = {});
    /// A convex polygon (its convex hull is used; at most 8 corners).
    static PhysicsBody* createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                      const Vec2& offset = {});
    ~PhysicsBody() override;

    /// Gives the node this body, replacing the one it had; nullptr removes it.
    static void attach(Node& node, PhysicsBody* body);
    /// The body of a node, nullptr when it has none.
    static PhysicsBody* of(const Node& node);
    Node* getNode() const { return node_; }
    /// True while the body is simulated in a world.
    bool isInWorld() const;

    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return gravity_; }
    /// A disabled body stays with its node but takes no part in the world.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// A body whose rotation is off never turns (nor does its node).
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return rotation_; }

    /// Points per second.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    /// Radians per second, counter-clockwise (a node's rotation is clockwise).
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    void setLinearDamping(float damping);
    float getLinearDamping() const { return linearDamping_; }
    void setAngularDamping(float damping);
    float getAngularDamping() const { return angularDamping_; }

    /// Overrides the mass that density gives (kilograms, as the world counts;
    /// 0 returns to the density's).
    void setMass(float mass);
    float getMass() const;

    void setCategoryBitmask(uint32_t bits);
    uint32_t getCategoryBitmask() const { return category_; }
    void setCollisionBitmask(uint32_t bits);
    uint32_t getCollisionBitmask() const { return collision_; }
    void setContactTestBitmask(uint32_t bits) { contact_ = bits; }
    uint32_t getContactTestBitmask() const { return contact_; }

    struct Shape;
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    PhysicsBody();
    friend class PhysicsWorld;
    std::unique_ptr<Impl> impl_;
    Node* node_ = nullptr;
    bool dynamic_ = true, gravity_ = true, enabled_ = true, rotation_ = true;
    Vec2 velocity_;
    float angularVelocity_ = 0;  // radians per second
    float linearDamping_ = 0, angularDamping_ = 0;
    float mass_ = 0;             // 0: from density
    uint32_t category_ = 0xFFFFFFFFu, collision_ = 0xFFFFFFFFu, contact_ = 0;
};

}  // namespace engine
