/*
 * Prepares a scene in which a level map can be opened, with helpers to open it, run it and look at
 * its children and sounds. The level buttons and scoNode are static members of Levels and outlive
 * a single test, so SetUp() detaches and resets them and TearDown() clears the scene pointer. A
 * test stores its progress values before calling openMap().
 */
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "progress/LevelScene.h"
#include "progress/Levels.h"
#include "progress/LevelsButton.h"
#include "tests/progress/ProgressFixture.h"

/// A running empty scene of 800 × 1280 with the level buttons made and no
/// section holding them, on a fresh store.
class MapFixture : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        engine::Director::getInstance().setFrameSize(engine::Size(800, 1280));
        scene_ = runEmptyScene();
        Levels::ensureButtons();
        // The buttons are shared between tests and may still hang from an earlier map's section.
        // They are made first, so the array is filled here.
        for (auto& button : Levels::levelsArr) button->removeFromParent();
        Levels::levelArrOther = false;
        Levels::scoNode = scene_;
        // Empties the records of sounds and log lines, so a test sees only its own.
        engine::AudioEngine::getInstance().takePlayed();
        engine::takeLogLines();
    }
    void TearDown() override {
        // The director ends while the base fixture is still set up. After that, scoNode must not
        // keep pointing to the scene.
        engine::Director::getInstance().end();
        Levels::scoNode = nullptr;
        ProgressFixture::TearDown();
    }

    /// The map as reached by the given arrival, running in the scene.
    LevelScene* openMap(LEVEL_TYPE type, int stars = 0) {
        LevelScene* map = LevelScene::createWithType(type, stars);
        scene_->addChild(map);
        return map;
    }

    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> paths;
        for (const auto& s : engine::AudioEngine::getInstance().takePlayed()) paths.push_back(s.path);
        return paths;
    }

    // Direct children only, in child order. The list is empty if none has the type.
    template <class T>
    static std::vector<T*> childrenOf(engine::Node* parent) {
        std::vector<T*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        }
        return found;
    }

    // 60 frames make a second. Adding 0.5 rounds to the nearest frame, so 2.1 s gives 126 even if
    // the product falls just below it.
    static void runSecondsOfFrames(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    engine::Scene* scene_ = nullptr;
};
