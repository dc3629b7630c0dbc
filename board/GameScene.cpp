/*
 * Builds and runs the scene of one level. createScene wraps the layer in a physics scene, and
 * initWithLevel puts the background and the board into contentLayer, so both move together when
 * that layer moves. The layer and its content are also published in the shared AnimationPool,
 * which the destructor has to undo. Dialogs are direct children found by tag, and onBackKey
 * decides from those tags what a press of the back key does.
 */
#include "board/GameScene.h"

#include <cstdio>

#include "app/LoadingLayers.h"
#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level_ui/DefeltLayer.h"
#include "platform/SDKUtil.h"
#include "progress/LevelScene.h"
#include "rewards/SetLayer.h"

namespace {
std::string sectionPath(const char* pattern, int level) {
    char buffer[64];
    // Sections are 40 levels long and numbered from 1: level 40 gives 39 / 40 + 1 = 1, level 41
    // gives 40 / 40 + 1 = 2.
    std::snprintf(buffer, sizeof buffer, pattern, (level - 1) / 40 + 1);
    return buffer;
}
}  // namespace

engine::Scene* GameScene::createScene(int level) {
    engine::Scene* scene = CellArt::physicsScene(0.f, -980.f);
    if (!scene) return nullptr;
    GameScene* layer = creatWithLevel(level);
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

GameScene* GameScene::creatWithLevel(int level) {
    return engine::createWith(new GameScene(), [&](GameScene& layer) { return layer.initWithLevel(level); });
}

bool GameScene::initWithLevel(int l) {
    if (!engine::Layer::init()) return false;
    level = l;
    setCascadeOpacityEnabled(true);
    for (const char* texture : {"CSBs/LevelButtons/heart.png", "colorBall.png", "Bomb.png", "Vine.png"})
        CellArt::preloadTexture(texture);

    AnimationPool* pool = AnimationPool::getInstance();
    pool->host = this;
    contentLayer = engine::Layer::create();
    addChild(contentLayer);
    pool->content = contentLayer;

    engine::Size size = engine::Director::getInstance().getVisibleSize();
    engine::Node* background = CellArt::fileSprite(sectionPath("BG/BG%d.png", level));
    background->setAnchorPoint({0, 0});
    background->setPosition({0, 0});
    engine::Size picture = background->getContentSize();
    // The picture is stretched to the full width and twice the visible height. With its anchor at
    // the bottom left, one more screen of it lies above the view. An empty picture is left
    // unscaled, since its size is the divisor.
    if (picture.width > 0 && picture.height > 0)
        background->setScale(size.width / picture.width, 2.f * size.height / picture.height);
    contentLayer->addChild(background, 0);

    board = BubbleClear::createWithLevel(level);
    board->setPosition({0, 0});
    contentLayer->addChild(board, 100);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, void*) {
        if (key == engine::KeyCode::BACK) onBackKey();
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

GameScene::~GameScene() {
    AnimationPool* pool = AnimationPool::getInstance();
    // Another level's layer may have registered itself before this one is destroyed, so only
    // pointers that still name this layer are cleared.
    if (pool->host == this) pool->host = nullptr;
    if (pool->content == contentLayer) pool->content = nullptr;
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.playBackgroundMusic(sectionPath("Sounds/fightbg%d.mp3", level), true);
    // The track is started even with music switched off and then paused at once.
    if (!engine::KeyValueStore::getInstance().getBoolForKey("musicOn", true)) audio.pauseBackgroundMusic();
}

void GameScene::onExit() {
    if (engine::KeyValueStore::getInstance().getBoolForKey("musicOn", true))
        engine::AudioEngine::getInstance().stopBackgroundMusic();
    engine::Layer::onExit();
}

void GameScene::onBackKey() {
    // The key does nothing once the board is won, or while the stored CURR_LEVEL is 0 or not set.
    if ((board && board->won) || engine::KeyValueStore::getInstance().getIntegerForKey("CURR_LEVEL", 0) == 0) return;
    if (auto* settings = dynamic_cast<SetLayer*>(getChildByTag(5151))) {
        if (!settings->isClosing()) settings->closeAction();
        return;
    }
    if (engine::Node* shop = getChildByTag(2)) {
        shop->stopAllActions();
        shop->removeFromParent();
        return;
    }
    if (engine::Node* outOfMoves = getChildByTag(1)) {
        // The new layer gets tag 0, so the next press no longer finds tag 1 and goes on to the
        // branch that leaves the level.
        addChild(DefeltLayer::create(), 90000, 0);
        outOfMoves->removeFromParent();
        return;
    }
    if (getChildByTag(0)) {
        // The section counts from 0 here, unlike in sectionPath: level 41 gives 1.
        addChild(LoadingLayers::createWithType(LOADING_CLOSE, (level - 1) / 40), 20000);
        runAction(engine::Sequence::create({engine::DelayTime::create(1.f), engine::CallFunc::create([] {
            SDKUtil::getInstance()->addInterstitialEvent(INTERS_LEAVE_LEVEL);
            SDKUtil::getInstance()->hideNative(NATIVE_DEFEAT);
            engine::Director::getInstance().replaceScene(LevelScene::createSceneWithType(LEVEL_TYPE_BACK, 0));
        })}));
        return;
    }
    SDKUtil::getInstance()->addNativeEvent(NATIVE_BACK_KEY);
    addChild(SetLayer::create(0), 40000, 5151);
}
