// Moving between map sections: pull detection and its feedback, the
// preloading with its percentages, and the slide that drops the old section
// with its pictures.
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "level_ui/StartLayer.h"
#include "progress/MapImages.h"
#include "progress/MapSection.h"
#include "tests/progress/MapFixture.h"

namespace {

class MapMovesTest : public MapFixture {
protected:
    // The progress is stored before the map is created, because the map chooses its section by it:
    // 45 opens section 2 and 12 opens section 1.
    LevelScene* mapAt(int currLevel) {
        store().setIntegerForKey("CURR_LEVEL", currLevel);
        LevelScene* map = openMap(LEVEL_TYPE_BACK);
        runFrames(1);
        return map;
    }
    /// Holds the map's inner container at y, as a finger pulling it would.
    static void pullTo(LevelScene* map, float y) {
        // A scroll still under way would move the container away from y again.
        map->mapView->stopAutoScroll();
        map->mapView->setInnerContainerPosition(engine::Vec2(800, y));
        // The callback is called directly, so the map reacts at once and the tests can check it
        // without running a frame.
        map->scrollViewMoveCallback(map->mapView, engine::ScrollView::EventType::CONTAINER_MOVED);
    }
    // The container's y at the map's upper edge. Smaller values pull past the top, values above 0
    // pull past the bottom, and -100 lies inside both.
    static float top() { return 1280 - LevelScene::kTopEdge; }
    static int sectionShown(LevelScene* map) { return dynamic_cast<MapSection*>(map->currentSection)->getNumber(); }
    // True as soon as one picture of the section is cached, so a false result means that all of
    // them have been dropped.
    static bool anyCached(int section) {
        for (const std::string& path : MapImages::forSection(section)) {
            if (engine::TextureCache::getInstance().getTextureForKey(path)) return true;
        }
        return false;
    }
    /// Keeps pulling while the frames run, until the slide starts.
    static void holdUntilSlide(LevelScene* map, float y, std::vector<std::string>* percents = nullptr) {
        // Stops after 300 frames, so a load that never finishes fails the caller's checks instead
        // of hanging the test.
        for (int frame = 0; frame < 60 * 5 && !map->inTransition; ++frame) {
            // Repeated for each frame, because a container that returns inside the edges cancels
            // the load.
            pullTo(map, y);
            std::string before = map->bottomPercent->getString() + "|" + map->topPercent->getString();
            runFrames(1);
            // Records a step when either label changes after the first picture has loaded. The
            // last picture starts the slide, so its step is left out.
            if (percents && !map->inTransition && map->imagesLoaded > 0 &&
                before != map->bottomPercent->getString() + "|" + map->topPercent->getString())
                percents->push_back(map->bottomPercent->getString());
        }
    }
};

TEST_F(MapMovesTest, PullingPastTheTopFadesTheLoaderInAndTheBarOut) {
    LevelScene* map = mapAt(45);  // section 2; section 2 is the highest open
    struct Case {
        float past;
        int loader, ui;
    };
    // The fade is linear over 50 units: 30 past the edge gives 255 * 30 / 50 = 153 for the loader
    // and 255 - 153 = 102 for the bar. Further pulling changes nothing more.
    for (const Case& c : {Case{30, 153, 102}, Case{50, 255, 0}, Case{80, 255, 0}}) {
        pullTo(map, top() - c.past);
        EXPECT_EQ(map->topLoader->getOpacity(), c.loader) << c.past;
        EXPECT_EQ(map->uiLayout->getOpacity(), c.ui) << c.past;
    }
    pullTo(map, -100);  // back inside the edges
    EXPECT_EQ(map->topLoader->getOpacity(), 0);
    EXPECT_EQ(map->uiLayout->getOpacity(), 255);
}

TEST_F(MapMovesTest, OnlySectionsUpToTheNextLevelsAreLoaded) {
    LevelScene* map = mapAt(100);  // section 3, and no further
    pullTo(map, top() - 60);
    EXPECT_FALSE(map->loadPending);
    EXPECT_FALSE(map->topLoader->isVisible());
    pullTo(map, 60);
    EXPECT_TRUE(map->loadPending);
    // The index counts from 0, so 1 is section 2, the one below section 3.
    EXPECT_EQ(map->targetIndex, 1);

    // Section 1 has nothing below it, so pulling past the bottom starts no load and shows no
    // loader.
    LevelScene* first = mapAt(12);
    pullTo(first, 60);
    EXPECT_FALSE(first->loadPending);
    EXPECT_FALSE(first->bottomLoader->isVisible());
}

TEST_F(MapMovesTest, ReturningInsideTheEdgesStartsTheLoadingAgain) {
    LevelScene* map = mapAt(45);
    // Drops section 1's pictures (index 0), so they have to be loaded again and the pull can be
    // broken off midway.
    map->removeMapTexture(0);
    pullTo(map, 60);
    runFrames(20);
    EXPECT_GT(map->imagesRequested, 0);
    pullTo(map, -100);
    EXPECT_FALSE(map->loadPending);
    // Both counts start from zero again, so the next pull does not take an unfinished load for a
    // partly finished one.
    EXPECT_EQ(map->imagesRequested, 0);
    EXPECT_EQ(map->imagesLoaded, 0);
}

TEST_F(MapMovesTest, AThirteenPictureSectionLoadsInStepsOfItsPictures) {
    LevelScene* map = mapAt(240);  // section 7; section 6 below has 13 pictures
    ASSERT_EQ(MapImages::forSection(6).size(), 13u);
    // Index 5 is section 6. Its pictures have to be gone, so that each of the 13 is loaded and
    // counted.
    map->removeMapTexture(5);
    std::vector<std::string> percents;
    holdUntilSlide(map, 60, &percents);
    // Each step is the share of 13 rounded up: 2 of 13 is 15.38 and shows as 16%. There are twelve
    // entries, because the thirteenth picture starts the slide.
    EXPECT_EQ(percents, (std::vector<std::string>{"8%", "16%", "24%", "31%", "39%", "47%", "54%", "62%", "70%", "77%",
                                                  "85%", "93%"}));
    EXPECT_TRUE(map->inTransition);
    EXPECT_FALSE(map->topLoader->isVisible());
    EXPECT_FALSE(map->bottomLoader->isVisible());
}

TEST_F(MapMovesTest, ASlideUpAndBackDropsTheSectionLeftWithItsPictures) {
    LevelScene* map = mapAt(45);
    map->removeMapTexture(0);
    pullTo(map, 60);  // down to section 1
    holdUntilSlide(map, 60);
    ASSERT_TRUE(map->inTransition);
    // During the slide the container holds both the old and the new section.
    EXPECT_EQ(childrenOf<MapSection>(map->mapView->getInnerContainer()).size(), 2u);
    // Long enough for the slide to end. The old section and its pictures are checked only after
    // that.
    runSecondsOfFrames(2.1f);
    EXPECT_EQ(sectionShown(map), 1);
    EXPECT_FALSE(map->inTransition);
    EXPECT_FALSE(anyCached(2));
    EXPECT_TRUE(anyCached(1));

    // The slide down dropped section 2's pictures, so this way back has to load them again.
    holdUntilSlide(map, top() - 60);  // up to section 2 again
    runSecondsOfFrames(2.1f);
    EXPECT_EQ(sectionShown(map), 2);
    EXPECT_FALSE(anyCached(1));
    engine::Node* inner = map->mapView->getInnerContainer();
    EXPECT_EQ(childrenOf<MapSection>(inner).size(), 1u);
    EXPECT_EQ(inner->getChildByTag(981), nullptr);  // section 1's background part went too
    // The tag is 980 plus the section's number, so 982 belongs to section 2.
    EXPECT_NE(inner->getChildByTag(982), nullptr);
    ASSERT_NE(map->buttonOfLevel(46), nullptr);
    // Level 46 follows the stored 45. Its button has to work again after its section was dropped
    // and rebuilt.
    EXPECT_TRUE(map->buttonOfLevel(46)->markerShown);
    EXPECT_EQ(map->buttonOfLevel(46)->getName(), "LevelsButton_46");
}

}  // namespace

namespace {

class FirstShowingTest : public MapFixture {};

TEST_F(FirstShowingTest, TheFirstWinShowsSectionOneOnceThenOpensLevelTwo) {
    store().setIntegerForKey("CURR_LEVEL", 1);
    LevelScene* map = openMap(LEVEL_TYPE_WON_ADVANCED, 3);
    // Set as soon as the map opens, before the showing has run, so a showing that is broken off is
    // not repeated.
    EXPECT_TRUE(store().getBoolForKey("FirstShowMap_1", false));
    EXPECT_FALSE(map->buttonOfLevel(1)->isVisible());
    runSecondsOfFrames(3 + 13);
    EXPECT_TRUE(map->buttonOfLevel(40)->isVisible());  // every button has popped up
    // After 16 s the buttons are all there, but the blocker stays until the showing ends.
    EXPECT_NE(map->getChildByTag(LevelScene::kBlockerTag), nullptr);
    runSecondsOfFrames(9.5f);
    EXPECT_EQ(map->getChildByTag(LevelScene::kBlockerTag), nullptr);
    auto* start = dynamic_cast<StartLayer*>(map->getChildByTag(1));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getLevel(), 2);
    EXPECT_TRUE(map->buttonOfLevel(2)->markerShown);

    // The flag is stored by now, so a second map has its buttons visible from the start.
    LevelScene* again = openMap(LEVEL_TYPE_WON_ADVANCED, 3);
    EXPECT_TRUE(again->buttonOfLevel(1)->isVisible());  // no second showing
}

TEST_F(FirstShowingTest, WinningLevelFortyShowsSectionTwoAndOpensLevelFortyOne) {
    // Level 40 is the last of section 1, so the next level lies in section 2.
    store().setIntegerForKey("CURR_LEVEL", 40);
    LevelScene* map = openMap(LEVEL_TYPE_WON_ADVANCED, 2);
    EXPECT_TRUE(store().getBoolForKey("FirstShowMap_2", false));
    // The map opens on the section just finished and moves on by itself.
    EXPECT_EQ(dynamic_cast<MapSection*>(map->currentSection)->getNumber(), 1);
    runSecondsOfFrames(3 + 21.7f);
    EXPECT_EQ(dynamic_cast<MapSection*>(map->currentSection)->getNumber(), 2);
    // The section left behind has been dropped, as after a slide made by pulling.
    EXPECT_EQ(childrenOf<MapSection>(map->mapView->getInnerContainer()).size(), 1u);
    EXPECT_FALSE(map->inTransition);
    EXPECT_EQ(map->getChildByTag(LevelScene::kBlockerTag), nullptr);
    auto* start = dynamic_cast<StartLayer*>(map->getChildByTag(1));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getLevel(), 41);
    EXPECT_TRUE(map->buttonOfLevel(41)->markerShown);
    // Level 80 is the last of section 2, so its button shows that the new section has popped up to
    // its end.
    EXPECT_TRUE(map->buttonOfLevel(80)->isVisible());
}

}  // namespace
