#include "app/GameLoadingScene.h"

#include "board/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

engine::Scene* GameLoadingScene::createSceneWithLevel(int level) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (GameLoadingScene* layer = createWithLevel(level)) scene->addChild(layer);
    return scene;
}

GameLoadingScene* GameLoadingScene::createWithLevel(int level) {
    return engine::createWith(new GameLoadingScene(),
                              [level](GameLoadingScene& layer) { return layer.init() && layer.initWithLevel(level); });
}

bool GameLoadingScene::initWithLevel(int level) {
    level_ = level;
    runAction(engine::CallFunc::create([level] {
        engine::Director::getInstance().replaceScene(GameScene::createScene(level));
    }));
    return true;
}
