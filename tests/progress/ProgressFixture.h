/*
 * Gives a test its own key-value store, a known starting time and helpers that move time forward
 * by hand. The store, clock, director and progress objects are process-wide, so whatever a test
 * leaves in them would reach the next one. SetUp therefore opens the store before it resets the
 * objects and sets the clock, and TearDown resets them while the store is still open, then closes
 * it and deletes its files.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/DeviceClock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/jni/JavaBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "platform/SDKUtil.h"
#include "progress/GlobalSchedule.h"
#include "progress/LifeSystem.h"

/// A fresh store file and a set device clock for each test, and none of
/// the process-wide progress objects left over from another test.
class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            // Test names may hold characters such as '/' that do not belong in a file name. The
            // cast matters because isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        path_ = (std::filesystem::temp_directory_path() /
                 ("bubble_progress_" + std::to_string(getpid()) + "_" + name + ".db"))
                    .string();
        removeFiles();
        ASSERT_TRUE(store().open(path_));
        resetSingletons();
        setClock("2019-03-10T10:00:00");
    }

    void TearDown() override {
        resetSingletons();
        store().close();
        removeFiles();
        engine::DeviceClock::getInstance().useRealClock();
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    // A string that cannot be read fails the test, but the assertion leaves only this helper and
    // the caller goes on.
    static void setClock(const char* local) { ASSERT_TRUE(engine::DeviceClock::getInstance().setFromString(local)); }

    /// Runs the scheduler for whole seconds, moving the device clock along.
    static void runSeconds(int seconds) {
        // The clock moves before the scheduler, so a callback that reads the time sees the second
        // that has just passed.
        for (int i = 0; i < seconds; ++i) {
            engine::DeviceClock::getInstance().advance(1.0);
            engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
            scheduler.beginFrame();
            scheduler.update(1.0f);
        }
    }

    /// Runs frames of 1/60 s (timers, actions; the device clock moves along).
    static void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }

    static engine::Scene* runEmptyScene() {
        engine::Director& director = engine::Director::getInstance();
        director.runWithScene(engine::Scene::create());
        // Makes the new scene the running one at once, without waiting for a frame.
        director.applyPendingScene();
        return director.getRunningScene();
    }

private:
    std::string path_;

    static void resetSingletons() {
        LifeSystem::destroyInstance();
        GlobalSchedule::stop();
        SDKUtil::getInstance()->clearRequests();
        engine::JavaBridge::setPeer(nullptr);
        // The result is dropped on purpose; the call is there to empty the record.
        engine::JavaBridge::takeRecordedCalls();
    }

    void removeFiles() {
        // Removing a file that does not exist is no error, so this also works before the first
        // open.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
    }
};
