#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The title scene.
/// Least form: an empty layer; the start-up work builds it.
class MainScene : public engine::Layer {
public:
    ENGINE_NODE_TYPE(MainScene)
    static engine::Scene* createScene();
    static MainScene* create();
};
