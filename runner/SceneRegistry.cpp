#include "runner/SceneRegistry.h"

#include "app/AppDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "progress/LevelScene.h"

namespace runner {

namespace {
LevelSceneFactory g_levelFactory = nullptr;
}

LevelSceneFactory levelSceneFactory() { return g_levelFactory; }
void setLevelSceneFactory(LevelSceneFactory factory) { g_levelFactory = factory; }

void registerGameScenes() {
    // The level scene registers here once it exists:
    //   setLevelSceneFactory([](int level) -> engine::Scene* { return GameScene::createScene(level); });
}

bool checkFirstSceneAvailable(const Options& options, std::string& error) {
    if (options.level) {
        if (!g_levelFactory) {
            error = "level scenes are not built yet; use --scene empty";
            return false;
        }
        return true;
    }
    if (options.scene == "title" && !AppDelegate::hasStartupScene()) {
        error = "scene 'title' is not built yet; use --scene empty";
        return false;
    }
    return true;
}

bool applyFirstScene(const Options& options, std::string& error) {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = nullptr;
    if (options.level) {
        if (!g_levelFactory) {
            error = "level scenes are not built yet; use --scene empty";
            return false;
        }
        scene = g_levelFactory(*options.level);
        if (!scene) {
            error = "level " + std::to_string(*options.level) + " could not be built";
            return false;
        }
    } else if (options.scene == "empty") {
        scene = engine::Scene::create();
    } else if (options.scene == "map") {
        // The map as a player finds it coming back from a level.
        scene = LevelScene::createSceneWithType(LEVEL_TYPE_BACK, 0);
    } else {
        return true;
    }
    // Take the replacement now, so the first request already sees this scene
    // and not the launch's.
    director.replaceScene(scene);
    director.applyPendingScene();
    return true;
}

}  // namespace runner
