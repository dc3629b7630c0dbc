/*
 * Follows the game from launch through the loading scene, the title, the closing curtain or door,
 * and the map or level loading scene to a running level. Tests put saved values in the store, show
 * a scene, step frames and check which layer the running scene then holds. The counts assume 60
 * frames to a second, so 59 and 61 frames fall just before and just after a one-second change.
 * Reading log lines, sounds or SDK calls empties their list, so a bare read before an action
 * throws away earlier entries.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/GameLoadingScene.h"
#include "app/LoadingLayers.h"
#include "app/LoadingScene.h"
#include "app/MainScene.h"
#include "board/GameScene.h"
#include "engine/anim/Timeline.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "progress/LevelScene.h"
#include "progress/LifeSystem.h"
#include "runner/NodeDescription.h"
#include "tests/app/TitleFixture.h"
#include "tests/platform/SdkTestSupport.h"

using Calls = std::vector<std::string>;

class StartupFlowTest : public TitleFixture {};

TEST_F(StartupFlowTest, AFreshInstallCountsTo100ShowsTheTitleAndPlaysLevelOneWithoutALife) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The RefPtr keeps the loading layer alive after the title replaces its scene, so its final
    // counters can still be read below.
    engine::RefPtr<LoadingScene> loading(layer<LoadingScene>());
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->getProgressText(), "0%");
    // Taken before play so that the end of the test can show that starting level one left the
    // lives unchanged.
    const int lives = LifeSystem::getInstance()->getLife();

    MainScene* title = runUntil<MainScene>(300);
    ASSERT_NE(title, nullptr) << "the title follows the loading scene";
    EXPECT_EQ(loading->getProgressText(), "100%");
    EXPECT_EQ(loading->getImagesLoaded(), 9);
    EXPECT_EQ(loading->getArmaturesLoaded(), 2);
    EXPECT_EQ(loading->getButtonsMade(), 80);
    const auto lines = logLines();
    EXPECT_TRUE(hasLine(lines, "------- loadComplete ------"));
    EXPECT_TRUE(hasLine(lines, "--------loading armature ----- 1 ------ name: Animations/yuansubiansheng/yuansubiansheng"));

    runFrames(30);
    title->onPlay();
    // The default is true, so false can only come from a value that play stored.
    EXPECT_FALSE(store().getBoolForKey("firstTime", true));
    runFrames(61);
    GameLoadingScene* loadingLevel = layer<GameLoadingScene>();
    ASSERT_NE(loadingLevel, nullptr) << "no map on the way to the first level";
    EXPECT_EQ(loadingLevel->getLevel(), 1);
    // Drops the SDK calls made up to here, so the comparison below sees only those from loading
    // and starting the level.
    takeSdkCalls();
    GameScene* level = runUntil<GameScene>(600);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level, 1);
    EXPECT_EQ(takeSdkCalls(), Calls{"UMStartLevel(1)"});
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), lives) << "the first start spends no life";
    app.applicationWillTerminate();
}

// The saved level picks the way out of the title. At 0 play goes to level one, while higher values
// lead to the map; 35 gets the curtain, and 41 and 200 get the door. Sound and last closing frame
// go with that choice, 55 for the curtain and 28 for the door.
TEST_F(StartupFlowTest, PlayClosesTheCurtainOrTheDoorThenChangesScene) {
    const struct {
        int currLevel;
        bool door;
        const char* sound;
        int closedFrame;
        bool toLevelOne;
    } cases[] = {
        {0, false, "Sounds/tree_sand_shock.mp3", 55, true},
        {35, false, "Sounds/tree_sand_shock.mp3", 55, false},
        {41, true, "Sounds/door.mp3", 28, false},
        {200, true, "Sounds/door.mp3", 28, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currLevel);
        store().setIntegerForKey("CURR_LEVEL", c.currLevel);
        MainScene* title = showTitle();
        // Throws away the title's own opening sound, so that only the sound of the curtain or door
        // is compared.
        soundsPlayed();
        title->onPlay();
        title->onPlay();  // a second press during the curtain changes nothing
        LoadingLayers* curtain = childOf<LoadingLayers>(title);
        ASSERT_NE(curtain, nullptr);
        EXPECT_EQ(curtain->getLocalZOrder(), 20000);
        EXPECT_EQ(curtain->isDoor(), c.door);
        // A list of exactly one sound also shows that the second press didn't start a second
        // curtain.
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{c.sound});
        ASSERT_NE(curtain->getTimeline(), nullptr);
        EXPECT_EQ(curtain->getTimeline()->getEndFrame(), c.closedFrame);
        // After 59 frames the title must still be running; two more make 61, just past the second,
        // and the scene has changed.
        runFrames(59);
        EXPECT_EQ(layer<MainScene>(), title) << "the curtain closes for a second first";
        runFrames(2);
        if (c.toLevelOne) {
            ASSERT_NE(layer<GameLoadingScene>(), nullptr);
        } else {
            LevelScene* map = layer<LevelScene>();
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->type, LEVEL_TYPE_TITLE);
            EXPECT_EQ(map->value, 0);
        }
    }
}

TEST_F(StartupFlowTest, TheOpeningCurtainAndDoorPlayTheirOwnFrames) {
    run(engine::Scene::create());
    // Section 0 opens the curtain with frames 65 to 80, and section 3 opens the door with frames
    // 75 to 87. Both ranges lie after the closing frames, which end at 55 and 28.
    for (int section : {0, 3}) {
        LoadingLayers* opening = LoadingLayers::createWithType(LOADING_OPEN, section);
        ASSERT_NE(opening->getTimeline(), nullptr);
        EXPECT_EQ(opening->getTimeline()->getStartFrame(), section ? 75 : 65);
        EXPECT_EQ(opening->getTimeline()->getEndFrame(), section ? 87 : 80);
    }
}

TEST_F(StartupFlowTest, TheTitleMendsOldSaves) {
    const struct {
        // Any star on level 200 lifts a saved level below 200 up to 200, so 2 stars with 150 gives
        // 200. Without stars 150 stays, and 230 is never lowered.
        int star200, currLevel, expectedLevel;
    } levels[] = {{2, 150, 200}, {1, 199, 200}, {0, 150, 150}, {3, 230, 230}};
    for (const auto& c : levels) {
        store().setIntegerForKey("LEVEL_200_STAR", c.star200);
        store().setIntegerForKey("CURR_LEVEL", c.currLevel);
        showTitle();
        // The default of -1 makes a missing key fail instead of passing for a level.
        EXPECT_EQ(store().getIntegerForKey("CURR_LEVEL", -1), c.expectedLevel) << c.star200 << " " << c.currLevel;
    }

    // Coins from before version 1 were worth a tenth: rescaled once.
    store().setIntegerForKey("Coin", 30);
    store().setIntegerForKey("Version", 0);
    showTitle();
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 300);
    EXPECT_EQ(store().getIntegerForKey("Version", 0), 1);
    // This title finds Version 1 and must leave the 300 coins alone; scaling again would give
    // 3000.
    showTitle();
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 300);
}

TEST_F(StartupFlowTest, TheBackKeyTogglesTheTitlesNativeAdvertUntilPlayIsPressed) {
    MainScene* title = showTitle();
    takeSdkCalls();
    auto& events = engine::Director::getInstance().getEventDispatcher();
    // A full key stroke, press and release, must cause one toggle; the two strokes below give one
    // show and one hide.
    auto back = [&] {
        events.dispatchKey(engine::KeyCode::BACK, true);
        events.dispatchKey(engine::KeyCode::BACK, false);
    };
    back();
    back();
    EXPECT_EQ(takeSdkCalls(), (Calls{"showNative(5)", "hideNative(5)"})) << "never held back, even on a fresh install";
    title->onPlay();
    back();
    EXPECT_EQ(takeSdkCalls(), Calls{});
    EXPECT_FALSE(title->nativeShown);
}

TEST_F(StartupFlowTest, TheTitlePlaysItsSoundThenItsMusic) {
    showTitle();
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Sounds/sky_come.mp3"});
    // The music starts only after about a second, so the first read above holds just the opening
    // sound.
    runFrames(61);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Sounds/mainnew.mp3"});
    EXPECT_TRUE(engine::AudioEngine::getInstance().isBackgroundMusicPlaying());
    run(engine::Scene::create());
    EXPECT_FALSE(engine::AudioEngine::getInstance().isBackgroundMusicPlaying()) << "leaving stops the music";
}

TEST_F(StartupFlowTest, ALevelLoadsBehindTheClosedCurtainOrDoorThenStarts) {
    const struct {
        int level;
        // The frame the loading scene holds is the one where the title's closing ended, 55 or 28,
        // so the picture doesn't jump between the scenes.
        int heldFrame;
    } cases[] = {{40, 55}, {41, 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        run(GameLoadingScene::createSceneWithLevel(c.level));
        GameLoadingScene* loading = layer<GameLoadingScene>();
        ASSERT_NE(loading, nullptr);
        ASSERT_NE(loading->getCurtainTimeline(), nullptr);
        runFrames(20);
        EXPECT_EQ(loading->getCurtainTimeline()->getCurrentFrame(), c.heldFrame);
        EXPECT_FALSE(loading->getCurtainTimeline()->isPlaying());
        // Clears the list so that the level's start must be reported exactly once, with its own
        // number.
        takeSdkCalls();
        GameScene* level = runUntil<GameScene>(600);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->level, c.level);
        EXPECT_EQ(takeSdkCalls(), Calls{"UMStartLevel(" + std::to_string(c.level) + ")"});
    }
}

// The title's picture fills the screen from the bottom to the top, also on
// phones taller than the design (no black band above the sky).
TEST_F(StartupFlowTest, TheTitlesPictureFillsTallScreens) {
    for (engine::Size frame : {engine::Size(800, 1280), engine::Size(1080, 2340), engine::Size(720, 1680)}) {
        engine::Director::getInstance().setFrameSize(frame);
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        MainScene* title = showTitle();
        ASSERT_NE(title, nullptr);
        std::vector<engine::Node*> found = runner::findByNamePath(*title, "Panel_1/bg");
        // An ASSERT, because front() below must not be called on an empty result.
        ASSERT_EQ(found.size(), 1u);
        const engine::Size size = found.front()->getContentSize();
        // Screen y grows upwards here: the picture's lower edge must be at or below 0 and its
        // upper edge at or above the visible height.
        EXPECT_LE(engine::Widget::nodeToScreen(*found.front(), engine::Vec2(0, 0)).y, 0.f);
        EXPECT_GE(engine::Widget::nodeToScreen(*found.front(), engine::Vec2(size.width, size.height)).y, visible.height)
            << frame.width << "x" << frame.height;
    }
    // The Director is shared by the whole process, so the frame size is put back for tests that
    // run later.
    engine::Director::getInstance().setFrameSize(engine::Size(800, 1280));
}
