#include "app/LoadingScene.h"

#include "progress/Levels.h"

// The map's 80 reusable level buttons (Levels::levelsArr, two banks of 40)
// are made here, one per step of the loading scene, so the map never builds
// them in a frame of its own.
void LoadingScene::makeLevelButton(int /*index*/) { Levels::addButton(); }
