#pragma once

#include "engine/scene/Layer.h"
#include "progress/LevelScene.h"

namespace engine {
class Scene;
}

/// The cloud transition from a finished level back to the level map.
class JumpToLevelScene : public engine::Layer {
public:
    ENGINE_NODE_TYPE(JumpToLevelScene)
    static engine::Scene* createSceneWithType(LEVEL_TYPE type, int value);
    static JumpToLevelScene* createWithType(LEVEL_TYPE type, int value);
    bool initWithType(LEVEL_TYPE type, int value);

    LEVEL_TYPE type = LEVEL_TYPE_WON_ADVANCED;
    int value = 0;
};
