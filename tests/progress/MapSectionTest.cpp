// The map sections and the level buttons they borrow.
#include "engine/anim/LayoutReader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "progress/Map1.h"
#include "progress/Map2.h"
#include "progress/Map3.h"
#include "progress/Map7.h"
#include "tests/progress/MapFixture.h"

namespace {

// Tests of the map sections on the fixture's scene. The buttons are read through the static
// Levels::levelsArr, which sections built one after another share, so slot numbers matter as much
// as level numbers here.
class MapSectionTest : public MapFixture {
protected:
    // Attaches the section to scene_ before returning it. Sections built earlier in a test stay on
    // the scene, as they do while the map moves from one section to the next.
    template <class M>
    M* build() {
        M* map = M::create();
        scene_->addChild(map);
        return map;
    }
    // Compares texture pointers, which works because the cache hands out one texture per path. A
    // null sprite counts as not showing the picture.
    static bool shows(engine::Sprite* sprite, const char* path) {
        return sprite && sprite->getTexture() == engine::TextureCache::getInstance().addImage(path);
    }
    static engine::Sprite* normalPicture(LevelsButton* b) { return b->getButton()->getRendererNormal(); }
    static engine::Sprite* starSlot(LevelsButton* b, const char* name) {
        return b->getButton()->getChildByName<engine::Sprite>(name);
    }
};

// The first section fills slots 0 to 39 and sets levelArrOther, the second fills slots 40 to 79
// and clears it. Both sections stay alive, so the second must not take over the parents of the
// first one's buttons.
TEST_F(MapSectionTest, ConsecutiveSectionsTakeTheTwoBanksInTurn) {
    Map1* first = build<Map1>();
    EXPECT_TRUE(Levels::levelArrOther);
    EXPECT_EQ(Levels::levelsArr[0]->getLevel(), 1);
    EXPECT_EQ(Levels::levelsArr[39]->getLevel(), 40);
    EXPECT_EQ(Levels::levelsArr[0]->getParent(), first->getLayout());

    Map2* second = build<Map2>();
    EXPECT_FALSE(Levels::levelArrOther);
    EXPECT_EQ(Levels::levelsArr[40]->getLevel(), 41);
    EXPECT_EQ(Levels::levelsArr[79]->getLevel(), 80);
    EXPECT_EQ(Levels::levelsArr[40]->getParent(), second->getLayout());
    // The first section keeps its own buttons during a move.
    EXPECT_EQ(Levels::levelsArr[0]->getParent(), first->getLayout());
    // Within a bank the slot is the level's offset from the section's first level: 13 - 1 = 12 in
    // the first bank, and 53 - 41 = 12 in the second, which starts at slot 40.
    EXPECT_EQ(Levels::levelsArr[13 - 1]->getName(), "LevelsButton_13");
    EXPECT_EQ(Levels::levelsArr[40 + 12]->getName(), "LevelsButton_53");
}

// The names in this layout run against the levels: level_0 is the place of level 120 (slot 39) and
// level_39 that of level 81 (slot 0). The slots themselves still rise with the level.
TEST_F(MapSectionTest, SectionThreeCountsItsPlaceholdersDownwards) {
    // A second copy of the layout, loaded apart from the section, gives the placeholder positions
    // as they stand in the file.
    engine::Node* raw = engine::LayoutReader::createNode("CSBs/Map3.csb");
    ASSERT_NE(raw, nullptr);
    const engine::Vec2 zero = raw->getChildByName("level_0")->getPosition();
    const engine::Vec2 last = raw->getChildByName("level_39")->getPosition();
    build<Map3>();
    LevelsButton* level120 = Levels::levelsArr[39].get();
    LevelsButton* level81 = Levels::levelsArr[0].get();
    EXPECT_EQ(level120->getLevel(), 120);
    EXPECT_EQ(level81->getLevel(), 81);
    // A button sits 40 units above its placeholder.
    EXPECT_EQ(level120->getPosition(), zero + engine::Vec2(0, 40));
    EXPECT_EQ(level81->getPosition(), last + engine::Vec2(0, 40));
}

// A level is open when it is at most CURR_LEVEL + 1. With 40 stored, 41 can be played and 42
// cannot; with 0 stored, only level 1 is open.
TEST_F(MapSectionTest, OnlyLevelsUpToTheNextOneAreUnlocked) {
    struct Case {
        int currLevel;
        int level;
        bool unlocked;
    };
    const Case cases[] = {{0, 1, true}, {0, 2, false}, {40, 41, true}, {40, 42, false}, {12, 12, true}};
    for (const Case& c : cases) {
        store().setIntegerForKey("CURR_LEVEL", c.currLevel);
        // The same button serves each case, so setButtonLevel has to undo the state before it:
        // after the locked {0, 2}, the case {40, 41} must turn touch and label on again.
        LevelsButton* button = Levels::levelsArr[0].get();
        button->setButtonLevel(c.level);
        SCOPED_TRACE("CURR_LEVEL " + std::to_string(c.currLevel) + ", level " + std::to_string(c.level));
        EXPECT_EQ(button->getButton()->isTouchEnabled(), c.unlocked);
        EXPECT_EQ(button->getButton()->getChildByName("BitmapFontLabel_1")->isVisible(), c.unlocked);
        EXPECT_EQ(shows(normalPicture(button), "levelsMainUnlock.png"), !c.unlocked);
    }
}

TEST_F(MapSectionTest, AnUnlockedButtonShowsTheArtOfItsGameType) {
    // With 280 stored no level up to 280 is locked; a locked button would show
    // levelsMainUnlock.png instead of its art.
    store().setIntegerForKey("CURR_LEVEL", 280);
    LevelsButton* button = Levels::levelsArr[0].get();
    for (int level = 1; level <= 280; ++level) {
        const int gameType = Levels::gameTypeOf(level);
        if (gameType != 2) continue;
        button->setButtonLevel(level);
        // The picture goes by range: 1 to 80 and 161 to 200 share the first, 81 to 120 have the
        // second, and the rest take the third. Level 150, if of this type, fails both tests and
        // gets waterButton4.png.
        const char* water = level <= 80 || (level >= 161 && level <= 200) ? "waterButton125.png"
                            : level <= 120                                  ? "waterButton3.png"
                                                                            : "waterButton4.png";
        EXPECT_TRUE(shows(normalPicture(button), water)) << "level " << level;
    }
    button->setButtonLevel(1);  // a bird level in the first range
    // Guards the next check, which holds only while level 1 is of type 1.
    ASSERT_EQ(Levels::gameTypeOf(1), 1);
    EXPECT_TRUE(shows(normalPicture(button), "CSBs/LevelButtons/levelsMain.png"));
}

// Stars fill the slots in the order 38, 39, 40, so two stored stars leave slot 40 without the star
// picture.
TEST_F(MapSectionTest, StarsShowTheStoredStarsAndAReusedButtonForgetsThem) {
    store().setIntegerForKey("CURR_LEVEL", 10);
    store().setIntegerForKey("LEVEL_5_STAR", 2);
    LevelsButton* button = Levels::levelsArr[0].get();
    button->setButtonLevel(5);
    EXPECT_TRUE(shows(starSlot(button, "starNone_38"), "star.png"));
    EXPECT_TRUE(shows(starSlot(button, "starNone_39"), "star.png"));
    EXPECT_FALSE(shows(starSlot(button, "starNone_40"), "star.png"));

    // Level 6 has no stored stars, so the pictures set for level 5 must be replaced when the
    // button changes level.
    button->setButtonLevel(6);
    EXPECT_FALSE(shows(starSlot(button, "starNone_38"), "star.png"));
}

// An award of 0 hides the three slots and stays silent; an award of 2 plays the first two star
// sounds in order.
TEST_F(MapSectionTest, StarAwardShowsOneStarPerStarWithItsSound) {
    store().setIntegerForKey("CURR_LEVEL", 10);
    LevelsButton* button = Levels::levelsArr[0].get();
    button->setButtonLevel(5);
    scene_->addChild(button);
    button->starAction(0);
    for (const char* slot : {"starNone_38", "starNone_39", "starNone_40"})
        EXPECT_FALSE(button->getButton()->getChildByName(slot)->isVisible());
    // Sounds may come with a delay, so the silence is judged only after three seconds of frames.
    runSecondsOfFrames(3);
    EXPECT_TRUE(soundsPlayed().empty());

    button->starAction(2);
    runSecondsOfFrames(3);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"Sounds/map_star1.mp3", "Sounds/map_star2.mp3"}));
    // The button belongs to the shared bank, so it is taken off this test's scene again.
    button->removeFromParent();
}

TEST_F(MapSectionTest, SectionsPlayTheirMusicUnlessMusicIsOff) {
    build<Map3>();
    std::vector<engine::PlayedSound> played = engine::AudioEngine::getInstance().takePlayed();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // played.
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().path, "Sounds/map2Bg.mp3");  // the music of section 2
    EXPECT_TRUE(engine::AudioEngine::getInstance().isBackgroundMusicPlaying());

    // With music off the section's track is still recorded as played, but no background music is
    // running. That is why path and playing state are checked separately.
    store().setBoolForKey("musicOn", false);
    build<Map7>();
    EXPECT_EQ(engine::AudioEngine::getInstance().takePlayed().back().path, "Sounds/map7Bg.mp3");
    EXPECT_FALSE(engine::AudioEngine::getInstance().isBackgroundMusicPlaying());
}

TEST_F(MapSectionTest, WaterHasItsShaderExceptInTheMountains) {
    Map1* meadow = build<Map1>();
    auto* water = meadow->getLayout()->getChildByName<engine::Sprite>("shui_1");
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->getProgramState(), nullptr);
    // Both sprites use one program state object, so a uniform set through either reaches both.
    EXPECT_EQ(water->getProgramState(), meadow->getLayout()->getChildByName<engine::Sprite>("shui_2")->getProgramState());
    EXPECT_EQ(water->getProgramState()->getUniforms().count("u_normalMap"), 1u);

    Map7* mountains = build<Map7>();
    // Looks at the direct children of the layout only; nodes that are not sprites are skipped.
    for (engine::Node* child : mountains->getLayout()->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            EXPECT_EQ(sprite->getProgramState(), nullptr);
        }
    }
}

// The layout's tag is ten times the section's, 992 and 9920, and the clouds follow it as 9921 to
// 9924. Code that finds these nodes by tag depends on the numbers.
TEST_F(MapSectionTest, SectionsAndTheirPartsCarryTheirTags) {
    Map2* beach = build<Map2>();
    EXPECT_EQ(beach->getTag(), 992);
    EXPECT_EQ(beach->getLayout()->getTag(), 9920);
    ASSERT_NE(scene_->getChildByTag(982), nullptr);  // the background part
    for (int k = 1; k <= 4; ++k) {
        engine::Node* cloud = beach->getLayout()->getChildByTag(9920 + k);
        ASSERT_NE(cloud, nullptr) << k;
        EXPECT_EQ(cloud->getName(), "yun" + std::to_string(k));
        // The clouds start fully transparent.
        EXPECT_EQ(cloud->getOpacity(), 0);
    }
}

}  // namespace
