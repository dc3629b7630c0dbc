#include "board/FallingBody.h"

#include <cmath>
#include <unordered_map>
#include <vector>


#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

// The bodies of falling bubbles, bonus bubbles and confetti. None of them
// can collide (their masks name a category no body has), so a body is its
// velocity under gravity, with optional damping and spin, and restitution,
// density and mass never come into play. One world steps them all once per
// frame; a body whose node has left the scene is dropped at the next step,
// and its node is held until then.
//
// The engine's Box2D bodies would give the same motion, but a full board
// lets 2376 cells fall at once: measured on the worst turn, creating them
// took 3.2 ms in one frame and stepping them 2.5 ms a frame while they fell,
// against 0.4 ms and well under 0.1 ms here.

namespace {

struct Body {
    engine::RefPtr<engine::Node> node;
    engine::Vec2 velocity;
    float damping = 0;
    float spin = 0;
};

class World {
public:
    /// Lives for the process; never destroyed, so no node is released
    /// after the engine has gone at exit.
    static World& get() {
        static World* world = new World();
        return *world;
    }

    Body* find(const engine::Node* node) {
        auto it = index_.find(node);
        return it == index_.end() ? nullptr : &bodies_[it->second];
    }

    void add(engine::Node* node, engine::Vec2 velocity) {
        if (bodies_.capacity() == 0) {
            // A full board's worth, so the hanging check of a large board
            // does not grow the lists cell by cell.
            bodies_.reserve(4096);
            index_.reserve(4096);
        }
        auto [it, added] = index_.try_emplace(node, bodies_.size());
        if (!added) {
            bodies_[it->second] = Body{bodies_[it->second].node, velocity};
            return;
        }
        bodies_.push_back(Body{node, velocity});
        keepStepping();
    }

    void remove(const engine::Node* node) {
        auto it = index_.find(node);
        if (it == index_.end()) return;
        size_t i = it->second;
        index_.erase(it);
        if (i + 1 != bodies_.size()) {
            bodies_[i] = std::move(bodies_.back());
            index_[bodies_[i].node.get()] = i;
        }
        bodies_.pop_back();
    }

    int count() const { return static_cast<int>(bodies_.size()); }

private:
    void keepStepping() {
        // Once a frame is enough to see whether the timer is still there (a
        // director that ended drops every timer).
        engine::Director& director = engine::Director::getInstance();
        if (checkedFrame_ == director.getTotalFrames() + 1) return;
        checkedFrame_ = director.getTotalFrames() + 1;
        engine::Scheduler& scheduler = director.getScheduler();
        if (scheduler.isScheduled(this, kKey)) return;
        scheduler.schedule(this, nullptr, [this](float dt) { step(dt); }, 0, engine::Scheduler::kRepeatForever, 0, kKey);
    }

    void step(float dt) {
        for (size_t i = 0; i < bodies_.size();) {
            Body& b = bodies_[i];
            if (!b.node->isRunning()) {
                remove(b.node.get());
                continue;
            }
            b.velocity.y += FallingBody::kGravityY * dt;
            if (b.damping > 0) b.velocity = b.velocity * (1.f / (1.f + dt * b.damping));
            b.node->setPosition(b.node->getPosition() + b.velocity * dt);
            // Counter-clockwise radians against the node's clockwise degrees.
            if (b.spin != 0) b.node->setRotation(b.node->getRotation() - b.spin * dt * 180.f / static_cast<float>(M_PI));
            ++i;
        }
    }

    static constexpr const char* kKey = "fallingBodies";
    std::vector<Body> bodies_;
    std::unordered_map<const engine::Node*, size_t> index_;
    uint64_t checkedFrame_ = 0;  // frame count + 1 of the last check, 0 for none
};

}  // namespace

namespace FallingBody {

void add(engine::Node* node, const FallingBodyDef& def) {
    if (node) World::get().add(node, def.velocity);
}

bool has(const engine::Node* node) { return World::get().find(node) != nullptr; }

void makeStatic(engine::Node* node) { World::get().remove(node); }

void disable(engine::Node* node) { World::get().remove(node); }

void setVelocity(engine::Node* node, engine::Vec2 v) {
    if (Body* body = World::get().find(node)) body->velocity = v;
}

engine::Vec2 velocity(const engine::Node* node) {
    Body* body = World::get().find(node);
    return body ? body->velocity : engine::Vec2();
}

void setLinearDamping(engine::Node* node, float damping) {
    if (Body* body = World::get().find(node)) body->damping = damping;
}

void setAngularVelocity(engine::Node* node, float radiansPerSecond) {
    if (Body* body = World::get().find(node)) body->spin = radiansPerSecond;
}

}  // namespace FallingBody
