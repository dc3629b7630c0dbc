#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
}

/// What a falling node's body is made of. No body of a level belongs to the
/// category the masks collide with, so bodies pass through one another and
/// only gravity, damping and spin move them.
struct FallingBodyDef {
    float radius = 0;                   // circle bodies
    std::vector<engine::Vec2> polygon;  // polygon bodies (confetti)
    float restitution = 0;
    float density = 1;
    float mass = 1;
    int category = 1;
    int collisionMask = 4;
    engine::Vec2 velocity;
};

/// Bodies of the level's physics (gravity (0, -980)) that collide with
/// nothing, in a world of their own. The body moves its node every frame and
/// goes with the node.
namespace FallingBody {

constexpr float kGravityY = -980.f;

void add(engine::Node* node, const FallingBodyDef& def);
/// One node and the velocity its body starts with.
struct Start {
    engine::Node* node;
    engine::Vec2 velocity;
};
/// The same as add for each in turn, from defs that differ only in their
/// velocity (a hanging check that lets a full board fall): the lookups of
/// the whole batch overlap instead of waiting on memory one after another.
void addAll(const std::vector<Start>& starts);
bool has(const engine::Node* node);
/// Makes the body static: the node stays where it is.
void makeStatic(engine::Node* node);
/// Takes the body out of the simulation; the node stays where it is.
void disable(engine::Node* node);
void setVelocity(engine::Node* node, engine::Vec2 velocity);
engine::Vec2 velocity(const engine::Node* node);
void setLinearDamping(engine::Node* node, float damping);
/// Radians per second, counter-clockwise.
void setAngularVelocity(engine::Node* node, float radiansPerSecond);

}  // namespace FallingBody
