/*
 * Opens the start dialog on the fixture's map_, taps its buttons by their layout names and checks
 * what follows after simulated time. open() attaches a dialog, part() finds a node inside its
 * layout and pressPlay() taps the play button; seconds() then lets the delayed effects happen.
 * Results are read from the stored lives, from levelStarted() and from which children map_ still
 * has. Cases that look for such children by tag or type need a map_ without leftovers, so they
 * either start a new scene or clear up after each round.
 */
#include "level_ui/StartLayer.h"

#include "app/GameLoadingScene.h"
#include "app/LoadingLayers.h"
#include "cells/CellArt.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "level_ui/DialogParts.h"
#include "progress/LifeLayer.h"
#include "progress/LifeSystem.h"
#include "rewards/GuangGaoLayer.h"
#include "tests/level_ui/LevelDialogFixture.h"

namespace {

class StartLayerTest : public leveltest::LevelDialogFixture {
protected:
    StartLayer* open(int level) {
        StartLayer* dialog = StartLayer::createWithLevel(level);
        map_->addChild(dialog, 10000, 1);
        return dialog;
    }
    // The layout root is recognised by its z order among the dialog's direct children, the last
    // match winning. Named parts are then looked up inside its "Panel_1", not in the whole tree.
    static engine::Node* part(StartLayer* dialog, const char* name) {
        engine::Node* layout = nullptr;
        for (engine::Node* child : dialog->getChildren())
            if (child->getLocalZOrder() == BaseLayer::kLayoutZOrder) layout = child;
        return DialogParts::child(DialogParts::child(layout, "Panel_1"), name);
    }
    // A tap that hits nothing is recorded as a failure, but the test runs on and its later checks
    // fail too.
    static void pressPlay(StartLayer* dialog) { EXPECT_TRUE(tap(part(dialog, "Button_4"))); }
};

TEST_F(StartLayerTest, ShowsTheLevelNumberOnItsBadge) {
    StartLayer* dialog = open(17);
    auto* number = childOf<engine::Label>(part(dialog, "starLevel_1"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "17");
    EXPECT_FLOAT_EQ(number->getRotation(), -30.f);
    EXPECT_FLOAT_EQ(number->getScale(), 0.8f);
}

TEST_F(StartLayerTest, BirdLevelsShowTheBirdGoal) {
    // Fixture level 1 frees birds, level 3 collects water.
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    struct Case {
        int level;
        const char* sprite3;
        const char* sprite4;
    };
    for (Case c : {Case{1, "Release-Birds.png", "releasebirds.png"},
                   Case{3, "CSBs/Common/getWater.png", "CSBs/Common/waterGoal.png"}}) {
        // The dialog of the first case stays on map_, so the goal is taken from the dialog just
        // opened and not by searching map_.
        engine::Node* goal = part(open(c.level), "stepmain_1");
        ASSERT_NE(goal, nullptr);
        auto* sprite3 = dynamic_cast<engine::Sprite*>(goal->getChildByName("Sprite_3"));
        auto* sprite4 = dynamic_cast<engine::Sprite*>(goal->getChildByName("getwater_4"));
        ASSERT_TRUE(sprite3 && sprite4);
        // Equal pointers prove the right image because the cache hands out one texture for one
        // path.
        EXPECT_EQ(sprite3->getTexture(), textures.addImage(c.sprite3)) << "level " << c.level;
        EXPECT_EQ(sprite4->getTexture(), textures.addImage(c.sprite4)) << "level " << c.level;
        EXPECT_FLOAT_EQ(sprite3->getScale(), 0.5f);
    }
}

// A life is spent when the level starts; without one (and no unlimited
// period) the lives dialog takes the start dialog's place and nothing is spent.
TEST_F(StartLayerTest, PlaySpendsALifeOrOpensTheLivesDialog) {
    struct Case {
        const char* what;
        int lives;
        bool unlimited;
        bool loads;
        int livesAfter;
    };
    for (Case c : {Case{"one life", 1, false, true, 0}, Case{"no life", 0, false, false, 0},
                   Case{"no life, unlimited period", 0, true, true, 0}, Case{"three lives", 3, false, true, 2}}) {
        SCOPED_TRACE(c.what);
        // A new map_ for each case keeps an earlier case's lives dialog from being found under tag
        // 2.
        map_ = runEmptyScene();
        store().setIntegerForKey("life", c.lives);
        // The flag is inverted: false marks a running unlimited period, in which a level starts
        // even with 0 lives and the count stays 0.
        LifeSystem::getInstance()->isTimeOne = !c.unlimited;
        StartLayer* dialog = open(12);
        pressPlay(dialog);
        // Half a second after the tap the life must still be there. The next wait brings the total
        // to 1.1 s, by which time either the level has started or the lives dialog is up.
        seconds(0.5f);
        EXPECT_EQ(LifeSystem::getInstance()->getLife(), c.lives) << "nothing is spent before the level loads";
        seconds(0.6f);
        if (c.loads) {
            EXPECT_EQ(levelStarted(), 12);
        } else {
            EXPECT_EQ(levelStarted(), 0);
            auto* lives = dynamic_cast<LifeLayer*>(map_->getChildByTag(2));
            ASSERT_NE(lives, nullptr);
            EXPECT_EQ(lives->getLocalZOrder(), 10000);
            EXPECT_EQ(childOf<StartLayer>(map_), nullptr) << "the start dialog has gone";
        }
        EXPECT_EQ(LifeSystem::getInstance()->getLife(), c.livesAfter);
    }
}

TEST_F(StartLayerTest, ASecondTapOnPlaySpendsNoSecondLife) {
    store().setIntegerForKey("life", 4);
    StartLayer* dialog = open(5);
    pressPlay(dialog);
    // Calling the handler directly gets past the button, so a button disabled by the first tap
    // can't hide a second spend. Of 4 lives 3 must remain; spending twice would leave 2.
    dialog->onPlay();
    seconds(1.2f);
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 3);
}

TEST_F(StartLayerTest, TheCurtainShowsTheLevelsMapSection) {
    // Sections span 40 levels counted from level 1, so the section is (level - 1) / 40 in whole
    // numbers: 40 gives 39 / 40 = 0, 41 gives 1 and 280 gives 279 / 40 = 6.
    for (auto [level, section] : {std::pair{1, 0}, std::pair{40, 0}, std::pair{41, 1}, std::pair{280, 6}}) {
        map_ = runEmptyScene();
        StartLayer* dialog = open(level);
        pressPlay(dialog);
        // No time runs between the tap and this lookup, so the curtain has to be added by the tap
        // itself, as a child of the dialog.
        auto* curtain = childOf<LoadingLayers>(dialog);
        ASSERT_NE(curtain, nullptr) << "level " << level;
        EXPECT_EQ(curtain->section, section) << "level " << level;
        EXPECT_EQ(curtain->type, LOADING_CLOSE);
        EXPECT_EQ(curtain->getLocalZOrder(), 20000);
    }
}

TEST_F(StartLayerTest, CloseSometimesOffersAnAdvert) {
    int offers = 0;
    // The offer is random, so only its frequency can be checked. Over 200 rounds the standard
    // deviation is about 5.6, which puts both limits more than four deviations from the mean.
    const int closes = 200;
    for (int i = 0; i < closes; ++i) {
        StartLayer* dialog = open(3);
        EXPECT_TRUE(tap(part(dialog, "Button_1")));
        seconds(0.45f);
        EXPECT_EQ(childOf<StartLayer>(map_), nullptr);
        if (engine::Node* offer = map_->getChildByTag(5)) {
            EXPECT_NE(dynamic_cast<GuangGaoLayer*>(offer), nullptr);
            ++offers;
            // All rounds share one map_, so an offer left here would be found again under tag 5
            // and counted in the next round.
            offer->removeFromParent();
        }
    }
    // 20 chances in 101: about 40 of 200.
    EXPECT_GT(offers, 15);
    EXPECT_LT(offers, 70);
    EXPECT_EQ(levelStarted(), 0);
}

}  // namespace
