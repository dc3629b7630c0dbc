#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// How the level map was reached.
enum LEVEL_TYPE : int {
    LEVEL_TYPE_WON_ADVANCED = 0,
    LEVEL_TYPE_ONE = 1,
    LEVEL_TYPE_TITLE = 2,
    LEVEL_TYPE_WON_AGAIN = 3,
    LEVEL_TYPE_BACK = 4,
};

/// The level map.
class LevelScene : public engine::Layer {
public:
    ENGINE_NODE_TYPE(LevelScene)
    static engine::Scene* createSceneWithType(LEVEL_TYPE type, int value);
    static LevelScene* createWithType(LEVEL_TYPE type, int value);
    bool initWithType(LEVEL_TYPE type, int value);
    LEVEL_TYPE type = LEVEL_TYPE_WON_ADVANCED;
    int value = 0;
};
