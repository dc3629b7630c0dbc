#include "app/AppDelegate.h"

#include "app/LoadingScene.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "progress/LifeSystem.h"

// The drawing surface (made by the runner or the phone's Java side before
// launch) has 8-bit red, green, blue and alpha, a 24-bit depth and an 8-bit
// stencil buffer: the engine asks for exactly those on every surface.

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionWidth(kDesignWidth);

    engine::Scene* first = LoadingScene::createScene();
    LifeSystem::onAppLaunch();
    director.runWithScene(first);
    return first != nullptr;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().pause();
    LifeSystem::onAppBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().resume();
    LifeSystem::onAppForeground();
}

void AppDelegate::applicationWillTerminate() {
    LifeSystem::onAppTerminate();
    // A silent login server must not hold up the end of the app.
    engine::HttpClient::getInstance().cancelAll();
}
