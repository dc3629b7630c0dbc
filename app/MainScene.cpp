#include "app/MainScene.h"

#include "engine/scene/Scene.h"

engine::Scene* MainScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() {
    return engine::createWith(new MainScene(), [](MainScene& layer) { return layer.init(); });
}
