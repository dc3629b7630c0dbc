#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/TestData.h"

namespace enginetest {

/// A running empty scene drawn through the GL backend on an off-screen
/// surface of 800 x 1280 pixels, so one design point is one pixel. Skips
/// (saying why) when this machine can give no GL context.
class GLSceneFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 800, kHeight = 1280;

    static engine::Renderer* glRenderer(std::string& why) {
        // One context for the whole test program: making one costs time.
        static std::string error;
        static std::unique_ptr<engine::Renderer> renderer = engine::createOffscreenGLRenderer(kWidth, kHeight, error);
        why = error;
        return renderer.get();
    }

    void SetUp() override {
        std::string why;
        renderer_ = glRenderer(why);
        if (!renderer_) GTEST_SKIP() << "no GL context: " << why;
        useTestData();
        engine::Director& d = engine::Director::getInstance();
        d.setRenderer(renderer_);
        d.setFrameSize(engine::Size(kWidth, kHeight));
        scene_ = engine::Scene::create();
        d.runWithScene(scene_);
        d.applyPendingScene();
    }
    void TearDown() override {
        if (!renderer_) return;
        engine::Director::getInstance().end();
        engine::Director::getInstance().setRenderer(nullptr);
    }

    /// Runs one frame and reads it back.
    engine::FramePixels drawFrame() {
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
        return engine::readFramePixels(*renderer_);
    }

    /// A plain square texture in the cache under key.
    static engine::Texture2D* solidTexture(const std::string& key, int size, engine::Color4B c) {
        if (auto* t = engine::TextureCache::getInstance().getTextureForKey(key)) return t;
        std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = c.a;
        }
        auto* t = engine::Texture2D::createWithStraightRGBA(size, size, std::move(px));
        engine::TextureCache::getInstance().addTexture(key, t);
        return t;
    }

    static bool isColor(engine::Color4B p, int r, int g, int b, int tolerance = 8) {
        return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
    }
    static bool isBlack(engine::Color4B p) { return isColor(p, 0, 0, 0); }

    /// Lit pixels (brighter than dark grey) inside a rectangle of the frame.
    static int litPixels(const engine::FramePixels& f, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                engine::Color4B p = f.at(x, y);
                if (p.r + p.g + p.b > 96) ++n;
            }
        return n;
    }

    engine::Renderer* renderer_ = nullptr;
    engine::Scene* scene_ = nullptr;
};

}  // namespace enginetest
