#include "runner/SceneRegistry.h"

#include "app/AppDelegate.h"
#include "board/LevelFiles.h"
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
    // --scene title is the launch's own first scene, always there.
    return true;
}

bool checkLevelHasLayout(const Options& options, std::string& error) {
    if (!options.level) return true;
    bool fileOk = false;
    if (!LevelFiles::readLayouts(*options.level, LevelFiles::kLayoutFile, &fileOk).empty()) return true;
    error = fileOk ? "--level " + std::to_string(*options.level) + ": the level file " + LevelFiles::kLayoutFile + " has no layout for it"
                   : std::string("--level: the level file ") + LevelFiles::kLayoutFile + " cannot be read";
    return false;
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
