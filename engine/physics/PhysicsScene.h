#pragma once

#include <memory>

#include "engine/scene/Scene.h"

namespace engine {

class PhysicsWorld;

/// A scene with a physics world, stepped every frame while the scene runs.
class PhysicsScene : public Scene {
public:
    ENGINE_NODE_TYPE(PhysicsScene)
    static PhysicsScene* create();
    static PhysicsScene* createWithGravity(const Vec2& gravity);
    ~PhysicsScene() override;
    bool init() override;

    PhysicsWorld& getPhysicsWorld() { return *world_; }
    /// The world of the scene a node runs in; nullptr outside physics scenes.
    static PhysicsWorld* worldOf(const Node& node);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
