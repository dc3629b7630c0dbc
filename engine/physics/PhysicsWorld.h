#pragma once

#include <functional>
#include <memory>

#include "engine/base/Types.h"

namespace engine {

class PhysicsBody;
class Scene;

/// The simulation of one scene, on Box2D. It steps at a fixed 1/60 s as
/// often as the frame's time allows (at most 8 steps a frame), so a run on
/// the virtual clock is reproducible.
///
/// Scale: 100 points are one metre inside the simulation, so gravity
/// (0, −980) points/s² is Earth's 9.8 m/s² and bubbles a few dozen points
/// across are the tens-of-centimetres objects the solver handles best.
class PhysicsWorld {
public:
    static constexpr float kPointsPerMeter = 100.0f;
    static constexpr float kStep = 1.0f / 60.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Points per second squared.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    /// Simulation speed: 0 pauses, 2 runs twice as fast.
    void setSpeed(float speed) { speed_ = speed; }

    /// Advances by dt seconds of frame time: joins bodies whose nodes came
    /// into the scene, drops those whose nodes left, steps, moves the nodes.
    void update(float dt);

    /// Called after a step for each pair that began touching and asked for
    /// contacts (a category of one in the other's contact mask).
    using ContactCallback = std::function<void(PhysicsBody& a, PhysicsBody& b)>;
    void setContactBeginCallback(ContactCallback callback);

    /// Bodies now simulated.
    size_t getBodyCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Scene& scene_;
    float speed_ = 1;
    double pending_ = 0;
};

}  // namespace engine
