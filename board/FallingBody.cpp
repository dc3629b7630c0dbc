#include "board/FallingBody.h"

#include <cmath>
#include <cstdint>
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
        size_t slot = slotOf(node);
        return slots_.empty() || slots_[slot].node != node ? nullptr : &bodies_[slots_[slot].body];
    }

    void add(engine::Node* node, engine::Vec2 velocity) {
        // A full board's worth at first, so the hanging check of a large
        // board does not grow the lists cell by cell.
        if (bodies_.capacity() == 0) bodies_.reserve(4096);
        if ((bodies_.size() + 1) * 2 > slots_.size()) grow();
        put(node, velocity);
    }

    void addAll(const std::vector<FallingBody::Start>& starts) {
        if (starts.empty()) return;
        if (bodies_.capacity() == 0) bodies_.reserve(4096);
        bodies_.reserve(bodies_.size() + starts.size());
        while ((bodies_.size() + starts.size()) * 2 > slots_.size()) grow();
        // Each lookup starts at a slot far from the last one's: asking for
        // the slot a few nodes ahead lets the misses overlap.
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < starts.size() && i < kAhead; ++i) __builtin_prefetch(&slots_[home(starts[i].node)]);
        for (size_t i = 0; i < starts.size(); ++i) {
            if (i + kAhead < starts.size()) __builtin_prefetch(&slots_[home(starts[i + kAhead].node)]);
            if (starts[i].node) put(starts[i].node, starts[i].velocity);
        }
    }

    /// Adds or resets the node's body; the lists have room.
    void put(engine::Node* node, engine::Vec2 velocity) {
        Slot& s = slots_[slotOf(node)];
        if (s.node == node) {
            bodies_[s.body] = Body{bodies_[s.body].node, velocity};
            return;
        }
        s = Slot{node, static_cast<uint32_t>(bodies_.size())};
        bodies_.push_back(Body{node, velocity});
        keepStepping();
    }

    void remove(const engine::Node* node) {
        if (slots_.empty()) return;
        size_t slot = slotOf(node);
        if (slots_[slot].node != node) return;
        size_t i = slots_[slot].body;
        erase(slot);
        if (i + 1 != bodies_.size()) {
            bodies_[i] = std::move(bodies_.back());
            slots_[slotOf(bodies_[i].node.get())].body = static_cast<uint32_t>(i);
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

    // Where each body is, by its node: an open-addressed table kept at most
    // half full, so a board that lets thousands of cells fall in one frame
    // allocates nothing per cell.
    struct Slot {
        const engine::Node* node = nullptr;
        uint32_t body = 0;
    };

    size_t home(const engine::Node* node) const {
        auto key = reinterpret_cast<uintptr_t>(node);
        key ^= key >> 17;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(key >> 20) & (slots_.size() - 1);
    }

    /// The node's slot, or the empty one where it would go.
    size_t slotOf(const engine::Node* node) const {
        if (slots_.empty()) return 0;
        size_t mask = slots_.size() - 1;
        size_t i = home(node);
        while (slots_[i].node && slots_[i].node != node) i = (i + 1) & mask;
        return i;
    }

    /// Empties a slot and moves up the entries after it that would no
    /// longer be found past the gap.
    void erase(size_t gap) {
        size_t mask = slots_.size() - 1;
        slots_[gap] = Slot{};
        for (size_t i = (gap + 1) & mask; slots_[i].node; i = (i + 1) & mask) {
            size_t want = home(slots_[i].node);
            // Stays when its home lies cyclically in (gap, i].
            bool stays = gap < i ? (want > gap && want <= i) : (want > gap || want <= i);
            if (stays) continue;
            slots_[gap] = slots_[i];
            slots_[i] = Slot{};
            gap = i;
        }
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(8192, old.size() * 2), Slot{});
        for (const Slot& s : old)
            if (s.node) slots_[slotOf(s.node)] = s;
    }

    static constexpr const char* kKey = "fallingBodies";
    std::vector<Body> bodies_;
    std::vector<Slot> slots_;
    uint64_t checkedFrame_ = 0;  // frame count + 1 of the last check, 0 for none
};

}  // namespace

namespace FallingBody {

void add(engine::Node* node, const FallingBodyDef& def) {
    if (node) World::get().add(node, def.velocity);
}

void addAll(const std::vector<Start>& starts) { World::get().addAll(starts); }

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
