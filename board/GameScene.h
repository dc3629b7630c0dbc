#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}
class BubbleClear;

/// The host layer of a level: holds the content layer (background and
/// board), the cell layer and the level's dialogs.
class GameScene : public engine::Layer {
public:
    ENGINE_NODE_TYPE(GameScene)
    static engine::Scene* createScene(int level);
    static GameScene* creatWithLevel(int level);
    bool initWithLevel(int level);
    ~GameScene() override;
    void onEnter() override;
    void onExit() override;
    /// The back key, in its fixed order of dialogs.
    void onBackKey();

    int level = 0;
    engine::Layer* contentLayer = nullptr;
    BubbleClear* board = nullptr;
};
