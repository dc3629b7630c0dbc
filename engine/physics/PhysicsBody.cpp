/*
 * Ties scene nodes to Box2D bodies. A PhysicsBody keeps its settings in its own fields, so they
 * can be set before a b2Body exists; addToWorld builds the b2Body from them, and the setters here
 * also update or refilter it once it is there. attach lists the body in a shared registry, which
 * of searches by node. removeFromWorld destroys the b2Body, and detach drops the registry entry as
 * well. Lengths are converted from points to metres on the way into Box2D.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace physics {

// Each entry holds a reference, so a listed body stays alive even when nobody else retains it.
std::vector<RefPtr<PhysicsBody>>& registry() {
    static std::vector<RefPtr<PhysicsBody>> bodies;
    return bodies;
}

// A node's position is in its parent's coordinates, so the parent does the conversion; without a
// parent it is used as it stands.
Vec2 scenePosition(const Node& node) {
    const Node* parent = node.getParent();
    return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

// Adds up the parent chain: 30 degrees under a parent at 45 gives 75.
float sceneRotation(const Node& node) {
    float r = node.getRotation();
    for (const Node* p = node.getParent(); p; p = p->getParent()) r += p->getRotation();
    return r;
}

namespace {

/// Convex hull (counter-clockwise) of the points; fewer than three points
/// when they are all on one line.
std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    // Sorted by x, then y, so that each pass below can build one side of the hull and unique finds
    // equal points next to each other.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    // Lower side, left to right: a last corner that makes no left turn is dropped, and so are
    // points on a straight edge. With (0,0), (1,0), (1,1), (2,0), reaching (2,0) drops (1,1) and
    // (1,0).
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Upper side, right to left; t keeps the finished lower side from being dropped. The example
    // gains (1,1) and ends back at (0,0).
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The closing point repeats the first, so it is cut off: (0,0), (2,0), (1,1) remain.
    hull.resize(k - 1);
    return hull;
}

void makeFixtures(PhysicsBody& body, b2Body& b2body) {
    auto& impl = body.impl();
    for (const PhysicsBody::Shape& shape : impl.shapes) {
        b2FixtureDef def;
        def.density = impl.material.density;
        def.friction = impl.material.friction;
        def.restitution = impl.material.restitution;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
        // def.shape is only a pointer, so both shapes are declared outside the branches to live
        // until CreateFixture has copied the one in use.
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (shape.kind == PhysicsBody::Shape::Kind::Circle) {
            circle.m_radius = std::max(shape.radius / kPtm, b2_linearSlop);
            circle.m_p = toMeters(shape.offset);
            def.shape = &circle;
        } else {
            // Box2D needs a convex polygon of 3..8 corners that is not too
            // thin; anything else becomes the bounding box of its corners.
            std::vector<Vec2> hull = convexHull(shape.points);
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (Vec2 p : shape.points) {
                minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
            }
            float minSide = 4 * b2_linearSlop * kPtm;
            bool usable = hull.size() >= 3 && hull.size() <= b2_maxPolygonVertices &&
                          maxX - minX >= minSide && maxY - minY >= minSide;
            if (usable) {
                b2Vec2 corners[b2_maxPolygonVertices];
                for (size_t i = 0; i < hull.size(); ++i) corners[i] = toMeters(hull[i]);
                polygon.Set(corners, static_cast<int32>(hull.size()));
            } else {
                // Sides shorter than minSide are widened. With minSide below 100, corners on a
                // line from (0,0) to (100,0) give a box 100 long and minSide high, centred on
                // (50,0).
                float hw = std::max(maxX - minX, minSide) / 2, hh = std::max(maxY - minY, minSide) / 2;
                polygon.SetAsBox(hw / kPtm, hh / kPtm, toMeters(Vec2((minX + maxX) / 2, (minY + maxY) / 2)), 0);
            }
            def.shape = &polygon;
        }
        b2body.CreateFixture(&def);
    }
}

// Does nothing unless the body is dynamic. Zero or less restores the mass from density; otherwise
// the inertia is scaled by the same ratio, so going from mass 2 to 6 triples I.
void applyMass(PhysicsBody& body, b2Body& b2body, float mass) {
    if (b2body.GetType() != b2_dynamicBody) return;
    if (mass <= 0) {
        b2body.ResetMassData();
        return;
    }
    b2MassData data;
    b2body.GetMassData(&data);
    // Keep the shape's distribution: inertia scales with the mass.
    float ratio = data.mass > 0 ? mass / data.mass : 1;
    data.I *= ratio;
    data.mass = mass;
    b2body.SetMassData(&data);
}

}  // namespace

void addToWorld(PhysicsBody& body, PhysicsWorld::Impl& world) {
    auto& impl = body.impl();
    Node& node = *impl.node;
    b2BodyDef def;
    def.type = body.isDynamic() ? b2_dynamicBody : b2_staticBody;
    def.position = toMeters(scenePosition(node));
    // Node rotation is clockwise in degrees, Box2D's counter-clockwise in radians: 90 becomes
    // about -1.57.
    def.angle = -degreesToRadians(sceneRotation(node));
    // impl.body is still null here, so the getters return the stored values, including those
    // removeFromWorld saved.
    def.linearVelocity = toMeters(body.getVelocity());
    def.angularVelocity = body.getAngularVelocity();
    def.linearDamping = body.getLinearDamping();
    def.angularDamping = body.getAngularDamping();
    def.fixedRotation = !body.isRotationEnabled();
    def.gravityScale = body.isGravityEnabled() ? 1.0f : 0.0f;
    def.enabled = body.isEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    impl.body = world.world.CreateBody(&def);
    impl.world = &world;
    impl.joinedOnce = true;
    makeFixtures(body, *impl.body);
    // Must follow makeFixtures: adding a fixture with density recomputes the mass and would
    // overwrite one set by setMass.
    applyMass(body, *impl.body, body.getMass());
    impl.syncedPosition = node.getPosition();
    impl.syncedRotation = node.getRotation();
    world.bodies.push_back(&body);
}

void removeFromWorld(PhysicsBody& body) {
    auto& impl = body.impl();
    if (!impl.body || !impl.world) return;
    // Keep what the body was doing, in case it joins a world again.
    body.setVelocity(body.getVelocity());
    body.setAngularVelocity(body.getAngularVelocity());
    auto& list = impl.world->bodies;
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
    // The velocities have to be read before this. Once impl.body is null, the getters fall back to
    // the stored fields.
    impl.world->world.DestroyBody(impl.body);
    impl.body = nullptr;
    impl.world = nullptr;
}

void detach(PhysicsBody& body) {
    // The registry may hold the last reference; this one keeps the body alive until the function
    // ends.
    RefPtr<PhysicsBody> keep(&body);
    removeFromWorld(body);
    body.impl().node.reset();
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), &body), all.end());
}

}  // namespace physics

PhysicsBody::PhysicsBody() : impl_(std::make_unique<Impl>()) {}

PhysicsBody::~PhysicsBody() {
    physics::removeFromWorld(*this);
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    auto* body = new PhysicsBody();
    body->impl_->material = material;
    Shape shape;
    shape.kind = Shape::Kind::Circle;
    shape.radius = radius;
    shape.offset = offset;
    body->impl_->shapes.push_back(shape);
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    float hw = size.width / 2, hh = size.height / 2;
    return createPolygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, material, offset);
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    if (points.size() < 3) {
        logWarning("PhysicsBody: a polygon needs three corners, got %zu", points.size());
        return nullptr;
    }
    auto* body = new PhysicsBody();
    body->impl_->material = material;
    Shape shape;
    shape.kind = Shape::Kind::Polygon;
    shape.offset = offset;
    // The offset is added to the corners here, so makeFixtures reads only points for a polygon but
    // applies the offset itself for a circle.
    for (Vec2 p : points) shape.points.push_back(p + offset);
    body->impl_->shapes.push_back(shape);
    body->autorelease();
    return body;
}

// Attaching the body a node already has changes nothing. A body that was given to a node before is
// detached first, so it is not listed twice.
void PhysicsBody::attach(Node& node, PhysicsBody* body) {
    if (PhysicsBody* old = of(node)) {
        if (old == body) return;
        physics::detach(*old);
    }
    if (!body) return;
    if (body->node_) physics::detach(*body);
    body->node_ = &node;
    body->impl_->node = &node;
    physics::registry().emplace_back(body);
}

PhysicsBody* PhysicsBody::of(const Node& node) {
    for (auto& body : physics::registry()) {
        // A matching address is not enough: the entry counts only while impl_->node is set too.
        if (body->node_ == &node && body->impl_->node) return body.get();
    }
    return nullptr;
}

bool PhysicsBody::isInWorld() const {
    return impl_->body != nullptr;
}

void PhysicsBody::setDynamic(bool dynamic) {
    dynamic_ = dynamic;
    if (b2Body* b = impl_->body) {
        b->SetType(dynamic ? b2_dynamicBody : b2_staticBody);
        // SetType recomputes the mass from density, so a set mass has to be applied again.
        if (dynamic) physics::applyMass(*this, *b, mass_);
    }
}

void PhysicsBody::setGravityEnable(bool enable) {
    gravity_ = enable;
    if (b2Body* b = impl_->body) b->SetGravityScale(enable ? 1.0f : 0.0f);
}

void PhysicsBody::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (b2Body* b = impl_->body) b->SetEnabled(enabled);
}

void PhysicsBody::setRotationEnable(bool enable) {
    rotation_ = enable;
    if (b2Body* b = impl_->body) b->SetFixedRotation(!enable);
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    velocity_ = velocity;
    if (b2Body* b = impl_->body) b->SetLinearVelocity(physics::toMeters(velocity));
}

Vec2 PhysicsBody::getVelocity() const {
    if (b2Body* b = impl_->body) return physics::toPoints(b->GetLinearVelocity());
    return velocity_;
}

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (b2Body* b = impl_->body) b->SetAngularVelocity(radiansPerSecond);
}

float PhysicsBody::getAngularVelocity() const {
    if (b2Body* b = impl_->body) return b->GetAngularVelocity();
    return angularVelocity_;
}

void PhysicsBody::setLinearDamping(float damping) {
    linearDamping_ = damping;
    if (b2Body* b = impl_->body) b->SetLinearDamping(damping);
}

void PhysicsBody::setAngularDamping(float damping) {
    angularDamping_ = damping;
    if (b2Body* b = impl_->body) b->SetAngularDamping(damping);
}

void PhysicsBody::setMass(float mass) {
    mass_ = mass;
    if (b2Body* b = impl_->body) physics::applyMass(*this, *b, mass);
}

// A set mass wins, even outside a world. Otherwise the mass from density is available only from a
// dynamic b2Body; without one, the stored value is returned, 0 by default.
float PhysicsBody::getMass() const {
    if (mass_ > 0) return mass_;
    if (b2Body* b = impl_->body; b && b->GetType() == b2_dynamicBody) return b->GetMass();
    return mass_;
}

void PhysicsBody::setCategoryBitmask(uint32_t bits) {
    category_ = bits;
    if (b2Body* b = impl_->body) {
        // Refilter makes Box2D check existing contacts again; without it the change would miss
        // pairs already in contact.
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
}

void PhysicsBody::setCollisionBitmask(uint32_t bits) {
    collision_ = bits;
    if (b2Body* b = impl_->body) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
}

}  // namespace engine
