#pragma once

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widget.h"
#include "platform/SimulatedJavaSide.h"
#include "runner/NodeDescription.h"
#include "tests/platform/SdkTestSupport.h"
#include "tests/progress/ProgressFixture.h"

/// A fresh store, a set clock and an empty running scene of 800 x 1280
/// standing in for the map, with the Java side silent.
class RewardsFixture : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        engine::Director& director = engine::Director::getInstance();
        director.setRenderer(&renderer_);
        director.setFrameSize(engine::Size(800, 1280));
        SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
        map_ = runEmptyScene();
    }
    void TearDown() override {
        engine::Director::getInstance().end();
        engine::Director::getInstance().setRenderer(nullptr);
        ProgressFixture::TearDown();
    }

    /// Taps the one visible node whose name path ends with path, as the
    /// driver does; false when there is not exactly one.
    bool tap(const std::string& path) {
        std::vector<engine::Node*> found = runner::findByNamePath(*map_, path);
        EXPECT_EQ(found.size(), 1u) << path;
        if (found.size() != 1) return false;
        const engine::Size& size = found.front()->getContentSize();
        engine::Vec2 centre = engine::Widget::nodeToScreen(*found.front(), engine::Vec2(size.width / 2, size.height / 2));
        auto& events = engine::Director::getInstance().getEventDispatcher();
        bool taken = events.dispatchTouch(engine::TouchPhase::Began, 99, centre);
        events.dispatchTouch(engine::TouchPhase::Ended, 99, centre);
        return taken;
    }
    size_t count(const std::string& path) const { return runner::findByNamePath(*map_, path).size(); }

    template <class T>
    std::vector<T*> all(engine::Node* root = nullptr) const {
        std::vector<T*> out;
        collect(root ? root : map_, out);
        return out;
    }

    int coins() const { return store().getIntegerForKey("Coin", 0); }

    engine::Scene* map_ = nullptr;

private:
    engine::NullRenderer renderer_;

    template <class T>
    static void collect(engine::Node* node, std::vector<T*>& out) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) out.push_back(found);
            collect(child, out);
        }
    }
};
