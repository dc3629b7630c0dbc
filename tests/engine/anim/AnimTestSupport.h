#pragma once

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace animtest {

/// A scene run by the Director for one test, stepped frame by frame on the
/// virtual clock.
class RunningScene {
public:
    explicit RunningScene(engine::Scene* scene = engine::Scene::create()) : scene_(scene) {
        auto& director = engine::Director::getInstance();
        director.runWithScene(scene_);
        director.applyPendingScene();
    }
    ~RunningScene() { engine::Director::getInstance().end(); }
    engine::Scene& scene() { return *scene_; }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

private:
    engine::Scene* scene_;
};

inline std::string dataPath(const std::string& name) {
    return std::string(BUBBLE_TEST_DATA) + "/anim/" + name;
}

}  // namespace animtest
