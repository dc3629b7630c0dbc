/*
 * Loads what a level draws in two stages behind a still, shut curtain. A timer started by onEnter
 * asks for the sprite sheets one by one; when all five have answered, loadAnimations asks for the
 * skeletons and armatures together. Both stages add to loadedCount, and the step that brings it to
 * kStepCount starts the level. The loader's callbacks may come much later, so they hold a
 * reference that keeps this scene alive until they have run.
 */
#include "app/GameLoadingScene.h"

#include <string>

#include "app/LevelContent.h"
#include "board/GameScene.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/SDKUtil.h"

namespace {
constexpr int kSheetCount = 5;
constexpr int kDoorFromLevel = 41;
// The frames where the closing curtain and door of the screen before stand
// shut.
constexpr int kDoorClosedFrame = 28, kCurtainClosedFrame = 55;
constexpr int kLayoutZ = 100;
constexpr const char* kImageTimerKey = "GameLoadingScene.image";
}  // namespace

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
    const bool door = level >= kDoorFromLevel;
    const char* file = door ? "CSBs/loadingLayer_men.csb" : "CSBs/loadingLayer.csb";
    curtain_ = engine::LayoutReader::createNode(file);
    // Without a layout the screen stays bare, but loading must still run and lead to the level, so
    // this is not a failure.
    if (!curtain_) {
        engine::log("GameLoadingScene: no layout %s", file);
        return true;
    }
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    curtain_->setPosition(0, 0);
    // The layout is made for 800 x 1280 and each axis is stretched on its own: a visible size of
    // 800 x 1600 gives scales 1 and 1.25.
    curtain_->setScale(visible.width / 800.0f, visible.height / 1280.0f);
    addChild(curtain_, kLayoutZ);
    curtainTimeline_ = engine::LayoutReader::createTimeline(file);
    if (curtainTimeline_) {
        curtain_->runAction(curtainTimeline_);
        curtainTimeline_->gotoFrameAndPause(door ? kDoorClosedFrame : kCurtainClosedFrame);
    }
    return true;
}

void GameLoadingScene::onEnter() {
    engine::Layer::onEnter();
    // Entering the scene again must not start a second timer or sweep the textures again.
    if (started_) return;
    started_ = true;
    engine::TextureCache::getInstance().removeUnusedTextures();
    schedule([this](float) { requestNextImage(); }, kImageInterval, kImageTimerKey);
}

void GameLoadingScene::requestNextImage() {
    if (imageIndex >= kSheetCount) {
        unschedule(kImageTimerKey);
        return;
    }
    // The callback needs its own copy, because imageIndex has already moved past this sheet when
    // the picture arrives.
    const int index = imageIndex++;
    engine::RefPtr<GameLoadingScene> self(this);
    engine::TextureCache::getInstance().addImageAsync(
        std::string(LevelContent::kSheetNames[index]) + ".png",
        [self, index](engine::Texture2D* texture) { self->onImageLoaded(index, texture); });
    if (imageIndex >= kSheetCount) unschedule(kImageTimerKey);
}

void GameLoadingScene::onImageLoaded(int index, engine::Texture2D* texture) {
    if (loadedCount >= kSheetCount) return;
    const std::string base = LevelContent::kSheetNames[index];
    // A sheet that failed adds no frames but is still counted below, or the second stage would
    // never begin.
    if (texture) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(base + ".plist", base + ".png");
    ++loadedCount;
    if (loadedCount == kSheetCount) loadAnimations();
}

void GameLoadingScene::loadAnimations() {
    engine::RefPtr<GameLoadingScene> self(this);
    int index = 0;
    for (const char* name : LevelContent::kSkeletonNames) {
        engine::log("--------loading armature ----- %d ------ name: %s --------", index++, name);
        const std::string base = name;
        engine::SkeletonData::load(base + ".json", base + ".atlas");
        // Only the picture reports a step; the skeleton data above is loaded without a callback.
        // The 5 sheets, 9 of these and the 27 armatures below make 41, so a change to either list
        // needs kStepCount changed with it.
        engine::TextureCache::getInstance().addImageAsync(base + ".png", [self](engine::Texture2D*) { self->onStepDone(); });
    }
    index = 0;
    for (const char* name : LevelContent::kArmatureNames) {
        engine::log("--------loading armature ----- %d ------ name: %s --------", index++, name);
        engine::ArmatureCache::getInstance().addArmatureFileAsync(std::string(name) + ".ExportJson",
                                                                  [self](bool) { self->onStepDone(); });
    }
}

void GameLoadingScene::onStepDone() {
    ++loadedCount;
    // Only the running loading screen moves on; one replaced meanwhile (a
    // quit, a driver start) just finishes counting.
    if (loadedCount < kStepCount || leaving_ || !isRunning()) return;
    // Set before the scene change, so a further step cannot start the level twice.
    leaving_ = true;
    SDKUtil::getInstance()->startLevel(level_);
    engine::Director::getInstance().replaceScene(GameScene::createScene(level_));
}
