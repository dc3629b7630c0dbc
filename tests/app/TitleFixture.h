#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/FacebookMgr.h"
#include "platform/FacebookSimulatedPlugin.h"
#include "platform/SimulatedJavaSide.h"
#include "tests/progress/ProgressFixture.h"

/// A fresh store, the silent Java side and plug-in, no login settings (an
/// empty config folder of its own), and helpers to show the title and find
/// what the running scene holds.
class TitleFixture : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
        FacebookSimulatedPlugin::reset();
        std::string pattern = (std::filesystem::temp_directory_path() / "bubble-title-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        configDir_ = pattern;
        setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);
        for (const char* name : {"BUBBLE_LOGIN_URL", "BUBBLE_LOGIN_ACCOUNT", "BUBBLE_LOGIN_PASSWORD"}) unsetenv(name);
        engine::takeLogLines();
        engine::AudioEngine::getInstance().takePlayed();
    }

    void TearDown() override {
        engine::HttpClient::getInstance().cancelAll();
        engine::Director::getInstance().end();
        unsetenv("XDG_CONFIG_HOME");
        for (const char* name : {"BUBBLE_LOGIN_URL", "BUBBLE_LOGIN_ACCOUNT", "BUBBLE_LOGIN_PASSWORD"}) unsetenv(name);
        std::filesystem::remove_all(configDir_);
        ProgressFixture::TearDown();
    }

    /// Runs scene as the running scene now.
    static void run(engine::Scene* scene) {
        engine::Director& director = engine::Director::getInstance();
        director.runWithScene(scene);
        director.applyPendingScene();
    }

    static MainScene* showTitle() {
        run(MainScene::createScene());
        return layer<MainScene>();
    }

    /// The running scene's game layer (its bottom child) as T.
    template <class T>
    static T* layer() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    /// The first child of parent of type T.
    template <class T>
    static T* childOf(engine::Node* parent) {
        if (!parent) return nullptr;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    /// Runs frames until the running scene's layer is a T (at most frames).
    template <class T>
    static T* runUntil(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (T* found = layer<T>()) return found;
            runFrames(1);
        }
        return layer<T>();
    }

    /// A finger down and up at the node's centre.
    static void tap(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& events = engine::Director::getInstance().getEventDispatcher();
        events.dispatchTouch(engine::TouchPhase::Began, 7, at);
        events.dispatchTouch(engine::TouchPhase::Ended, 7, at);
    }

    static std::vector<std::string> logLines() { return engine::takeLogLines(); }
    static bool hasLine(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> out;
        for (const auto& s : engine::AudioEngine::getInstance().takePlayed()) out.push_back(s.path);
        return out;
    }

    std::filesystem::path configDir_;
};
