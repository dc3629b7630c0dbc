#pragma once

#include <cstdlib>
#include <string>

#include "cells/AnimationPool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "tests/engine/SceneFixture.h"

namespace boardtest {

/// A running empty scene whose content roots put one fixture folder of
/// tests/data/board/ in front of the built content.
class BoardFixture : public enginetest::SceneFixture {
protected:
    void SetUp() override {
        enginetest::SceneFixture::SetUp();
        useFixture("levels");
        engine::seedRandom(7);
        engine::takeLogLines();
        // A store of the test's own, so nothing reaches the player's.
        char dir[] = "/tmp/bubble-boardtest-XXXXXX";
        if (mkdtemp(dir)) engine::KeyValueStore::getInstance().open(std::string(dir) + "/store.db");
    }
    void TearDown() override {
        enginetest::SceneFixture::TearDown();
        engine::AutoreleasePool::getInstance().drain();
        AnimationPool::getInstance()->releaseAll();
        engine::FileUtils::getInstance().resetRoots();
        engine::KeyValueStore::getInstance().close();
    }
    static void useFixture(const char* folder) {
        engine::FileUtils::getInstance().resetRoots();
        engine::FileUtils::getInstance().addContentRoot(std::string(BUBBLE_TEST_DATA) + "/board/" + folder);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
};

}  // namespace boardtest
