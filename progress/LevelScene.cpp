#include "progress/LevelScene.h"

#include "engine/scene/Scene.h"

engine::Scene* LevelScene::createSceneWithType(LEVEL_TYPE type, int value) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (LevelScene* layer = createWithType(type, value)) scene->addChild(layer);
    return scene;
}

LevelScene* LevelScene::createWithType(LEVEL_TYPE type, int value) {
    return engine::createWith(new LevelScene(), [&](LevelScene& layer) {
        return layer.init() && layer.initWithType(type, value);
    });
}

bool LevelScene::initWithType(LEVEL_TYPE t, int v) {
    type = t;
    value = v;
    return true;
}
