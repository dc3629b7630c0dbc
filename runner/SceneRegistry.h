#pragma once

#include <string>

#include "runner/Options.h"

namespace engine {
class Scene;
}

namespace runner {

/// Makes the scene of level N (GameScene::createScene(N)); nullptr when the
/// level cannot be built.
using LevelSceneFactory = engine::Scene* (*)(int level);

/// The level scene factory the driver uses for --level; nullptr until the
/// game's level scene is registered in registerGameScenes().
LevelSceneFactory levelSceneFactory();
void setLevelSceneFactory(LevelSceneFactory factory);

/// Registers the game's scenes that exist in this build. Called once at
/// start-up, before the first scene is chosen.
void registerGameScenes();

/// Refuses a first scene this build cannot show, before anything starts;
/// false with a one-line reason.
bool checkFirstSceneAvailable(const Options& options, std::string& error);

/// With --level N, that the level files hold a layout for level N (the
/// content roots must be set up); false with a one-line reason otherwise.
bool checkLevelHasLayout(const Options& options, std::string& error);

/// After the launch callback: replaces its scene by the one the options ask
/// for (--level N or --scene empty); --scene title keeps the launch's scene.
bool applyFirstScene(const Options& options, std::string& error);

}  // namespace runner
