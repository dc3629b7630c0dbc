#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The level loading scene: loads a level's sheets and animations, then
/// replaces itself by the level.
/// Least form: it goes to the level on its first frame, loading nothing.
class GameLoadingScene : public engine::Layer {
public:
    ENGINE_NODE_TYPE(GameLoadingScene)
    static engine::Scene* createSceneWithLevel(int level);
    static GameLoadingScene* createWithLevel(int level);
    bool initWithLevel(int level);
    int getLevel() const { return level_; }

private:
    int level_ = 1;
};
