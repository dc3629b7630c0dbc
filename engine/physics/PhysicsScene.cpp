/*
 * Ties a simulation's lifetime and clock to a scene: init builds the world, entering and leaving
 * the stage switch the per-frame update on and off, and each update hands the frame time to the
 * world.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsScene* PhysicsScene::create() {
    return createWithGravity(Vec2(0, -980));
}

PhysicsScene* PhysicsScene::createWithGravity(const Vec2& gravity) {
    auto* scene = new PhysicsScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    // world_ is null until init has succeeded, so gravity cannot be set any earlier.
    scene->world_->setGravity(gravity);
    scene->autorelease();
    return scene;
}

PhysicsScene::~PhysicsScene() = default;

bool PhysicsScene::init() {
    if (!Scene::init()) return false;
    world_ = std::make_unique<PhysicsWorld>(*this);
    return true;
}

PhysicsWorld* PhysicsScene::worldOf(const Node& node) {
    auto* scene = dynamic_cast<PhysicsScene*>(node.getScene());
    return scene ? scene->world_.get() : nullptr;
}

void PhysicsScene::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
}

void PhysicsScene::onExit() {
    unscheduleUpdate();
    Scene::onExit();
}

void PhysicsScene::update(float dt) {
    world_->update(dt);
}

}  // namespace engine
