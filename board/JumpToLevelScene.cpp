/*
 * Plays a short cloud transition and then replaces itself with the level map. All the movement is
 * started in initWithType, and a callback at the end of a one-second sequence on the sky makes the
 * change of scene. The type and value given at creation are passed on unchanged to LevelScene.
 */
#include "board/JumpToLevelScene.h"

#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"

engine::Scene* JumpToLevelScene::createSceneWithType(LEVEL_TYPE type, int value) {
    engine::Scene* scene = CellArt::physicsScene(0.f, -2000.f);
    if (!scene) return nullptr;
    // If the layer cannot be built, the scene is still returned, without it.
    if (JumpToLevelScene* layer = createWithType(type, value)) scene->addChild(layer);
    return scene;
}

JumpToLevelScene* JumpToLevelScene::createWithType(LEVEL_TYPE type, int value) {
    return engine::createWith(new JumpToLevelScene(), [&](JumpToLevelScene& layer) {
        // The base init has to succeed first; the && keeps initWithType from running on a layer
        // that failed it.
        return layer.init() && layer.initWithType(type, value);
    });
}

bool JumpToLevelScene::initWithType(LEVEL_TYPE t, int v) {
    type = t;
    value = v;
    engine::Size size = engine::Director::getInstance().getVisibleSize();

    engine::Node* sky = CellArt::fileSprite("BG/WinSky.png");
    sky->setAnchorPoint({0, 0});
    sky->setPosition({0, 0});
    engine::Size picture = sky->getContentSize();
    // At twice the visible height, the picture still fills the screen after sliding down 100
    // points.
    if (picture.width > 0 && picture.height > 0)
        sky->setScale(size.width / picture.width, 2.f * size.height / picture.height);
    addChild(sky);
    sky->runAction(engine::MoveTo::create(2.f, {0, -size.height - 100.f}));

    engine::Node* clouds = CellArt::layout("CSBs/LevelsScene_yun.csb");
    addChild(clouds, 200);
    CellArt::playLayoutFrames(clouds, "CSBs/LevelsScene_yun.csb", 30, 90, false);

    LEVEL_TYPE arrival = t;
    // The callback holds copies of the type and value, so it does not reach back into this layer
    // while the scene is being replaced.
    sky->runAction(engine::Sequence::create({engine::MoveTo::create(1.f, {0, -100.f}), engine::CallFunc::create([arrival, v] {
        // The win dialog flips the toggle, so the advert shows every other win.
        if (!CommonTool::getInstance()->getWinAdToggle()) SDKUtil::getInstance()->addInterstitialEvent(INTERS_WIN);
        // Unused textures are dropped before the map scene is created, so nothing the map loads is
        // caught by the purge.
        engine::TextureCache::getInstance().removeUnusedTextures();
        engine::Director::getInstance().replaceScene(LevelScene::createSceneWithType(arrival, v));
    })}));

    engine::Node* cloud = CellArt::fileSprite("BG/winBgcloud.png");
    cloud->setAnchorPoint({0.5f, 0});
    float width = cloud->getContentSize().width;
    if (width > 0) cloud->setScale(size.width / width);
    cloud->setPosition({size.width / 2.f, -50.f});
    addChild(cloud, 300);
    // The cloud's bottom edge rises from 50 points below the screen to 50 below its top. It takes
    // 0.9 s, so the move ends before the scene changes at 1 s.
    cloud->runAction(engine::MoveTo::create(0.9f, {size.width / 2.f, size.height - 50.f}));
    return true;
}
