#include "app/LoadingScene.h"

// The map's 80 reusable level buttons (Levels::levelsArr, two banks of 40)
// are made here, one per step of the loading scene. The map's button class
// does not exist yet; when it does, this makes LevelsButton number `index`
// and retains it into Levels::levelsArr[index]. Until then the step is
// counted and makes nothing.
void LoadingScene::makeLevelButton(int /*index*/) {}
