#include "board/FallingBody.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

// The bodies of falling bubbles, bonus bubbles and confetti. None of them
// can collide (their masks name a category no body has), so a body is its
// velocity under gravity, with optional damping and spin; a per-node action
// integrates it every frame and dies with its node.

namespace {

constexpr int kBodyActionTag = 0x50D7;
int moving = 0;

class BodyAction : public engine::Action {
public:
    explicit BodyAction(const FallingBodyDef& def) : def_(def), velocity_(def.velocity) { ++moving; }
    ~BodyAction() override {
        if (!stopped_) --moving;
    }
    void step(float dt) override {
        if (!target_ || stopped_) return;
        velocity_.y += FallingBody::kGravityY * dt;
        if (damping_ > 0) velocity_ = velocity_ * (1.f / (1.f + dt * damping_));
        engine::Vec2 p = target_->getPosition();
        target_->setPosition(p + velocity_ * dt);
        if (spin_ != 0) target_->setRotation(target_->getRotation() + spin_ * dt);
    }
    void stop() override {
        if (!stopped_) --moving;
        stopped_ = true;
        engine::Action::stop();
    }
    bool isDone() const override { return stopped_; }
    engine::Action* clone() const override { return new BodyAction(def_); }

    FallingBodyDef def_;
    engine::Vec2 velocity_;
    float damping_ = 0;
    float spin_ = 0;
    bool stopped_ = false;
};

BodyAction* bodyOf(const engine::Node* node) {
    if (!node) return nullptr;
    return dynamic_cast<BodyAction*>(node->getActionByTag(kBodyActionTag));
}

}  // namespace

namespace FallingBody {

void add(engine::Node* node, const FallingBodyDef& def) {
    if (!node) return;
    if (BodyAction* old = bodyOf(node)) node->stopAction(old);
    auto* body = new BodyAction(def);
    body->autorelease();
    body->setTag(kBodyActionTag);
    node->runAction(body);
}

bool has(const engine::Node* node) { return bodyOf(node) != nullptr; }

void makeStatic(engine::Node* node) {
    if (BodyAction* body = bodyOf(node)) node->stopAction(body);
}

void setVelocity(engine::Node* node, engine::Vec2 v) {
    if (BodyAction* body = bodyOf(node)) body->velocity_ = v;
}

engine::Vec2 velocity(const engine::Node* node) {
    BodyAction* body = bodyOf(node);
    return body ? body->velocity_ : engine::Vec2();
}

void setLinearDamping(engine::Node* node, float damping) {
    if (BodyAction* body = bodyOf(node)) body->damping_ = damping;
}

void setAngularVelocity(engine::Node* node, float degreesPerSecond) {
    if (BodyAction* body = bodyOf(node)) body->spin_ = degreesPerSecond;
}

int movingCount() { return moving; }

}  // namespace FallingBody
