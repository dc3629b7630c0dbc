#pragma once

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace enginetest {

/// A node that tells when it is freed, so a test can see that the tree let go
/// of it (and, under the address sanitizer, that nothing touched it after).
class WatchedNode : public engine::Node {
public:
    static WatchedNode* create(bool& freed) {
        auto* n = new WatchedNode(freed);
        n->autorelease();
        return n;
    }
    ~WatchedNode() override { freed_ = true; }

private:
    explicit WatchedNode(bool& freed) : freed_(freed) { freed_ = false; }
    bool& freed_;
};

/// A running empty scene on the null renderer, stepped by whole frames of
/// 1/60 s as the headless driver does.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Director& d = engine::Director::getInstance();
        d.setRenderer(&renderer_);
        d.setFrameSize(engine::Size(800, 1280));
        scene_ = engine::Scene::create();
        d.runWithScene(scene_);
        d.applyPendingScene();
    }
    void TearDown() override {
        engine::Director::getInstance().end();
        engine::Director::getInstance().setRenderer(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().mainLoop(kFrame);
    }
    engine::Scene* scene() { return scene_; }

    engine::NullRenderer renderer_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace enginetest
