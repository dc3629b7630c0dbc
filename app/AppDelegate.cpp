#include "app/AppDelegate.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "progress/LifeSystem.h"

// The start-up loading scene is the app's first screen. It does not exist yet;
// when it lands, createStartupScene() returns it and hasStartupScene() says so.
bool AppDelegate::hasStartupScene() { return false; }

engine::Scene* AppDelegate::createStartupScene() { return nullptr; }

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionWidth(kDesignWidth);

    engine::Scene* first = createStartupScene();
    if (!first) {
        // Keeps a running scene so the frame loop and the input always have a
        // tree to work on; whoever started the app replaces it.
        first = engine::Scene::create();
    }
    LifeSystem::onAppLaunch();
    director.runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().pause();
    LifeSystem::onAppBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().resume();
    LifeSystem::onAppForeground();
}

void AppDelegate::applicationWillTerminate() { LifeSystem::onAppTerminate(); }
