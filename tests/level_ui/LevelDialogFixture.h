#pragma once

#include <string>
#include <vector>

#include "app/GameLoadingScene.h"
#include "board/GameScene.h"
#include "cells/AnimationPool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "platform/SimulatedJavaSide.h"
#include "progress/CommonTool.h"
#include "tests/platform/SdkTestSupport.h"
#include "tests/progress/ProgressFixture.h"

namespace leveltest {

/// A fresh store, clock and advert side, a running empty scene (the map)
/// and, on demand, a level of the "flow" fixture levels as the running
/// scene. Nothing of one test's win toggle or retry flag reaches the next.
class LevelDialogFixture : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        engine::Director& director = engine::Director::getInstance();
        director.setRenderer(&renderer_);
        director.setFrameSize(engine::Size(800, 1280));
        engine::FileUtils::getInstance().resetRoots();
        engine::FileUtils::getInstance().addContentRoot(std::string(BUBBLE_TEST_DATA) + "/level_ui/flow");
        SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
        engine::seedRandom(7);
        resetLevelState();
        map_ = runEmptyScene();
    }
    void TearDown() override {
        engine::Director::getInstance().end();
        engine::Director::getInstance().setRenderer(nullptr);
        engine::AutoreleasePool::getInstance().drain();
        AnimationPool::getInstance()->releaseAll();
        resetLevelState();
        engine::FileUtils::getInstance().resetRoots();
        ProgressFixture::TearDown();
    }
    static void resetLevelState() {
        CommonTool::getInstance()->setWinAdToggle(0);
        AnimationPool::getInstance()->extraSteps = false;
    }

    /// Level `level` as the running scene; its host layer.
    GameScene* enterLevel(int level) {
        engine::Scene* scene = GameScene::createScene(level);
        engine::Director::getInstance().replaceScene(scene);
        engine::Director::getInstance().applyPendingScene();
        host_ = dynamic_cast<GameScene*>(scene->getChildren().at(0));
        return host_;
    }
    static void seconds(float s) { runFrames(static_cast<int>(s * 60.f + 0.5f)); }

    /// The running scene's game layer (its bottom child).
    template <class T>
    static T* runningLayer() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    /// The level the running scene loads or plays; 0 for any other scene.
    static int levelStarted() {
        if (auto* loading = runningLayer<GameLoadingScene>()) return loading->getLevel();
        if (auto* level = runningLayer<GameScene>()) return level->level;
        return 0;
    }
    template <class T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    /// A tap on a button, as a finger would: press and release at its centre.
    static bool tap(engine::Node* button) {
        if (!button) return false;
        engine::Vec2 centre = button->convertToWorldSpace(
            {button->getContentSize().width / 2.f, button->getContentSize().height / 2.f});
        auto& events = engine::Director::getInstance().getEventDispatcher();
        bool taken = events.dispatchTouch(engine::TouchPhase::Began, 5, centre);
        events.dispatchTouch(engine::TouchPhase::Ended, 5, centre);
        return taken;
    }
    static void answerAvailability(int available) { SDKUtil::OnGetHasResponse(available, 0); }
    static void answerVideo(int watched) { SDKUtil::OnGetVideoResponse(watched, 0); }

    engine::NullRenderer renderer_;
    engine::Scene* map_ = nullptr;
    GameScene* host_ = nullptr;
};

}  // namespace leveltest
