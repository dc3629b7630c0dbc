/*
 * Checks the display around a running level by building a board, calling its scoring, praise and
 * heat methods directly, and reading the resulting nodes back. Pictures are recognised by their
 * content name and sounds by the list the audio engine recorded. Store flags and counts are
 * written before a level is opened, because the display is built from them; later changes reach
 * the prop slots through notifications. Tests that open several levels take both the board and its
 * HUD panel off first, since the panel is not removed along with the board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LevelContent.h"
#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/CellArt.h"
#include "engine/anim/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/NotificationCenter.h"
#include "engine/ui/ProgressTimer.h"
#include "tests/board/BoardFixture.h"

namespace {

/// A board of its own on the "hud" fixture levels (1: three birds, 2: the
/// water goal), drawn with the built sheets and armatures.
class HudFixture : public boardtest::BoardFixture {
protected:
    // The level set is chosen before the content is loaded, so open can build a board from these
    // levels at once.
    void SetUp() override {
        BoardFixture::SetUp();
        useFixture("hud");
        LevelContent::loadLevelContentNow();
    }
    // Sounds made while the board is built are thrown away here, so a later call to sounds returns
    // just what the test itself caused. A previous board is not removed; the caller does that.
    BubbleClear* open(int level) {
        board = BubbleClear::createWithLevel(level);
        scene()->addChild(board);
        engine::AudioEngine::getInstance().takePlayed();
        return board;
    }
    // Looks at direct children only and keeps their order, which lets a test tell the first star
    // from the third.
    static std::vector<engine::Node*> named(engine::Node* parent, const std::string& content) {
        std::vector<engine::Node*> out;
        for (engine::Node* child : parent->getChildren())
            if (CellArt::contentName(child) == content) out.push_back(child);
        return out;
    }
    // Taking the list also empties it, so each call covers the time since the last one.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& s : engine::AudioEngine::getInstance().takePlayed()) out.push_back(s.path);
        return out;
    }
    engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    BubbleClear* board = nullptr;
};

using HudTest = HudFixture;
using ThermometerTest = HudFixture;

TEST_F(HudTest, StarMarksSitAtTheThresholdsAlongTheBar) {
    open(1);  // thresholds 100, 200, 400
    ASSERT_EQ(board->starScores, (std::array<int32_t, 3>{100, 200, 400}));
    float w = board->geometry().W;
    float barWidth = board->progressFrame->getContentSize().width;
    ASSERT_GT(barWidth, 0.f);
    // The bar is centred on the screen, so its left edge lies half a bar width left of the middle.
    float left = w / 2.f - barWidth / 2.f;
    // A mark stands at its threshold's share of the last one: 100 of 400 is a quarter, 200 is half
    // and 400 is the right end.
    const float expected[3] = {left + barWidth / 4.f, left + barWidth / 2.f, left + barWidth};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(board->starMarks[i]->getPositionX(), expected[i]) << "mark " << i + 1;
        EXPECT_FLOAT_EQ(board->starMarks[i]->getPositionY(), 30.f);
        EXPECT_EQ(CellArt::contentName(board->starMarks[i]), "starNo.png");
    }
}

TEST_F(HudTest, StarsFlyAsTheScorePassesEachThreshold) {
    struct Case {
        std::vector<int> steps;
        int stars;
        float percent;
    };
    // The percentage is the score over the last threshold, capped at 100: 99 of 400 gives 24.75,
    // while 450 would give 112.5 and stays at 100. Reaching a threshold exactly already earns its
    // star, as 100 shows.
    const Case cases[] = {
        {{99}, 0, 24.75f},
        {{100}, 1, 25.f},
        {{100, 100}, 2, 50.f},
        {{450}, 3, 100.f},  // one score past all three: three stars at once
    };
    for (const Case& c : cases) {
        open(1);
        for (int points : c.steps) board->addScore(points);
        EXPECT_EQ(board->starsEarned, c.stars);
        // No time has passed since the points were added, so the stars must join the top bar at
        // once, before their flight.
        EXPECT_EQ(named(board->topBar, "ScoreStar.png").size(), static_cast<size_t>(c.stars));
        EXPECT_FLOAT_EQ(dynamic_cast<engine::ProgressTimer*>(board->progressBar)->getPercentage(), c.percent);
        // Each case needs a new board, or its score would start from the previous case's points.
        board->removeFromParent();
        board->hudPanel->removeFromParent();
    }
}

TEST_F(HudTest, ThreeStarsAtOnceStartTogetherAndEndOnTheirMarks) {
    open(1);
    board->addScore(400);
    std::vector<engine::Node*> stars = named(board->topBar, "ScoreStar.png");
    ASSERT_EQ(stars.size(), 3u);
    // All three exist from the same call, yet the third starts at a different size from the
    // others; after the flight they share a scale of 0.2.
    EXPECT_FLOAT_EQ(stars[0]->getScale(), 0.1f);
    EXPECT_FLOAT_EQ(stars[1]->getScale(), 0.1f);
    EXPECT_FLOAT_EQ(stars[2]->getScale(), 0.8f);
    seconds(2.5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(stars[i]->getPositionX(), board->starMarkPosition(i).x, 0.5f);
        EXPECT_NEAR(stars[i]->getPositionY(), 30.f, 0.5f);
        EXPECT_NEAR(stars[i]->getScale(), 0.2f, 1e-3f);
    }
    // Later points fly nothing more.
    board->addScore(1000);
    // The landed stars stay in the bar, so the count holds at three rather than dropping to zero
    // or growing with the score.
    EXPECT_EQ(named(board->topBar, "ScoreStar.png").size(), 3u);
}

TEST_F(HudTest, GoalCounterAtSetUp) {
    open(1);
    EXPECT_EQ(CellArt::labelText(board->progressLabel), "0/3");  // three bird cells
    EXPECT_EQ(CellArt::contentName(board->goalIcon), "birdIcon.png");
    // A bird goal lays no water, so the sprite slots stay null.
    EXPECT_EQ(board->waterSprites[0], nullptr);
    board->removeFromParent();
    board->hudPanel->removeFromParent();

    open(2);
    EXPECT_EQ(CellArt::labelText(board->progressLabel), "0/6");
    EXPECT_EQ(CellArt::contentName(board->goalIcon), "water.png");
    // Row 0 is water in all twelve columns, and each sprite must stand exactly on its cell's place
    // in the cell layer.
    for (int c = 0; c < 12; ++c) {
        engine::Node* water = board->waterSprites[c];
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->getParent(), board->cellLayer);
        EXPECT_TRUE(water->isVisible());
        EXPECT_EQ(water->getPosition(), board->getPositionWithBubbleNode(0, c));
    }
}

TEST_F(HudTest, BarsStartOffScreenAndTheBottomBarWaitsForItsGuide) {
    open(1);
    float h = board->geometry().H;
    EXPECT_FLOAT_EQ(board->topBar->getPositionY(), h + 100.f);
    EXPECT_LT(board->bottomBar->getPositionY(), 0.f);
    EXPECT_FALSE(board->bottomBar->isVisible());  // "guide6" still to come
    EXPECT_FALSE(board->propCancelButton->isVisible());
    board->removeFromParent();
    board->hudPanel->removeFromParent();
    // False means the guide has been shown; an unset flag counts as still to come. It is written
    // before the level opens because the bar's visibility is checked with no time passing.
    store().setBoolForKey("guide6", false);
    open(1);
    EXPECT_TRUE(board->bottomBar->isVisible());
}

TEST_F(HudTest, PropLabelsAndLocks) {
    store().setIntegerForKey("PROP_COLOR", 0);
    store().setIntegerForKey("PROP_BOMB", 3);
    store().setIntegerForKey("PROP_VINE", 1);
    store().setBoolForKey("guide17", false);  // guide12 left at its default: still to come
    open(1);
    // Slots 0, 1 and 2 hold the colour, bomb and vine counts. A count of zero reads "+" when the
    // level is set up.
    EXPECT_EQ(CellArt::labelText(board->propLabels[0]), "+");
    EXPECT_EQ(CellArt::labelText(board->propLabels[1]), "3");
    EXPECT_EQ(CellArt::labelText(board->propLabels[2]), "1");
    EXPECT_EQ(board->propLocks[0], nullptr);  // the colour ball has no lock
    EXPECT_TRUE(board->propButtons[0]->isVisible());
    // The guide still to come keeps slot 1 locked: the lock shows while button and halo hide,
    // although the label already carries the count of 3. Slot 2, whose guide is done, is the
    // reverse.
    EXPECT_TRUE(board->propLocks[1]->isVisible());
    EXPECT_FALSE(board->propButtons[1]->isVisible());
    EXPECT_FALSE(board->propHalos[1]->isVisible());
    EXPECT_FALSE(board->propLocks[2]->isVisible());
    EXPECT_TRUE(board->propButtons[2]->isVisible());

    // A reward changes the store and says so: the slot follows.
    store().setIntegerForKey("PROP_COLOR", 2);
    // Writing the store alone does not touch the labels; the notifications below make the slots
    // read it again.
    store().setIntegerForKey("PROP_VINE", 0);
    engine::NotificationCenter::getInstance().postNotification("_color_reward");
    engine::NotificationCenter::getInstance().postNotification("_vine_reward");
    EXPECT_EQ(CellArt::labelText(board->propLabels[0]), "2");
    EXPECT_EQ(CellArt::labelText(board->propLabels[2]), "0");  // a refresh shows the number, never "+"
}

TEST_F(HudTest, ObserversGoWithTheBoard) {
    {
        // The reference keeps the board alive while it and its panel are taken off, and is given
        // up at the closing brace.
        engine::RefPtr<BubbleClear> held(open(1));
        board->removeFromParent();
        board->hudPanel->removeFromParent();
    }
    // Draining releases what the pool still holds, so the board is gone before the notification is
    // posted.
    engine::AutoreleasePool::getInstance().drain();
    // A reward after the level is gone reaches nobody.
    engine::NotificationCenter::getInstance().postNotification("_bomb_reward");
    // Getting here is the check: an observer left behind would be called on a destroyed board.
    SUCCEED();
}

TEST_F(HudTest, SettingsButtonOnlyAfterTheFirstWin) {
    open(1);
    EXPECT_FALSE(board->settingsButton->isVisible());
    board->removeFromParent();
    board->hudPanel->removeFromParent();
    store().setIntegerForKey("CURR_LEVEL", 4);
    open(1);
    EXPECT_TRUE(board->settingsButton->isVisible());
    EXPECT_FLOAT_EQ(board->settingsButton->getScale(), 0.8f);
}

TEST_F(HudTest, PraiseWordsAndSounds) {
    struct Case {
        int burst;
        const char* word;
        const char* sound;
    };
    // The sizes are no simple ladder: 9 earns a word, 10 earns none and 11 earns the next word. A
    // null word means that neither picture nor sound may appear.
    const Case cases[] = {
        {6, nullptr, nullptr},
        {9, "good.png", "Sounds/good.mp3"},
        {10, nullptr, nullptr},
        {11, "nice.png", "Sounds/nice.ogg"},
        {15, "wonderfull.png", "Sounds/excellent.mp3"},
    };
    open(1);
    for (const Case& c : cases) {
        board->praiseLevel = BubbleClear::praiseLevelFor(c.burst);
        // Counting the children catches any node added for a burst without praise, whatever its
        // name.
        size_t before = board->hudPanel->getChildrenCount();
        board->addGoodUI();
        std::vector<std::string> played = sounds();
        if (!c.word) {
            EXPECT_EQ(board->hudPanel->getChildrenCount(), before) << c.burst;
            EXPECT_TRUE(played.empty()) << c.burst;
            continue;
        }
        std::vector<engine::Node*> words = named(board->hudPanel, c.word);
        ASSERT_EQ(words.size(), 1u) << c.burst;
        EXPECT_EQ(words[0]->getLocalZOrder(), 1000);
        EXPECT_EQ(words[0]->getPosition(), engine::Vec2(board->geometry().W / 2.f, board->geometry().H / 2.f));
        EXPECT_EQ(played, std::vector<std::string>{c.sound});
        seconds(1.5f);  // the word goes by itself
        EXPECT_TRUE(named(board->hudPanel, c.word).empty()) << c.burst;
    }
    // Quiet players hear nothing but still see the word.
    store().setBoolForKey("soundOn", false);
    board->praiseLevel = 3;
    board->addGoodUI();
    EXPECT_TRUE(sounds().empty());
    // Exactly one is found because the same word from the loop above has already removed itself.
    EXPECT_EQ(named(board->hudPanel, "wonderfull.png").size(), 1u);
}

TEST_F(HudTest, PraiseGivesWayWhenThePlayerPutsAFingerDownToAim) {
    open(1);
    board->praiseLevel = 1;
    board->addGoodUI();
    seconds(0.3f);  // the word has popped up and waits
    ASSERT_EQ(named(board->hudPanel, "good.png").size(), 1u);
    // The flag is set directly, without a real touch. The word would otherwise stay longer; with
    // the finger down it must be gone 0.15 seconds later.
    board->touchDown = true;
    seconds(0.15f);
    EXPECT_TRUE(named(board->hudPanel, "good.png").empty()) << "the word still stands over the next aim";
    board->touchDown = false;
}

TEST_F(HudTest, FireworksBurstInTheContentLayerAndGo) {
    open(1);
    board->fireWork();
    EXPECT_EQ(sounds(), std::vector<std::string>{"Sounds/firework.mp3"});
    int seen = 0;
    // Bursts come and go during the seven seconds, so the board is looked at after every frame; a
    // single look at the end would find none.
    for (int f = 0; f < 60 * 7; ++f) {
        frames(1);
        // A burst is known by being an armature at z-order 100 among the board's own children.
        for (engine::Node* n : board->getChildren())
            if (auto* a = dynamic_cast<engine::Armature*>(n); a && n->getLocalZOrder() == 100) {
                EXPECT_GE(n->getScale(), 1.f);
                EXPECT_LE(n->getScale(), 2.f);
                EXPECT_GE(n->getPositionY(), 1.5f * board->geometry().H);
                // The tag marks a burst as counted, so one that lives for many frames adds just
                // one to the total.
                if (n->getTag() != 4242) ++seen, n->setTag(4242);
            }
    }
    EXPECT_EQ(seen, 20);
    for (engine::Node* n : board->getChildren()) EXPECT_NE(n->getTag(), 4242) << "a burst stayed";
}

TEST_F(ThermometerTest, EachHeatShowsItsAnimationAndBadge) {
    struct Case {
        int t;
        bool shown;
        int animation;  // -1: left as it was
        const char* badge;
    };
    // Each heat from 2 up owns a pair of animations, an intro at twice the heat less two and the
    // lasting one after it: heat 3 starts at 2 and settles at 3. Heats 0 and 1 hide the
    // thermometer and leave the animation alone.
    const Case cases[] = {
        {0, false, -1, nullptr}, {1, false, -1, nullptr}, {2, true, 0, nullptr},
        {3, true, 2, "TempX3.png"}, {4, true, 4, "TempX4.png"}, {5, true, 6, "TempX5.png"},
    };
    open(1);
    auto* armature = dynamic_cast<engine::Armature*>(board->thermometer);
    ASSERT_NE(armature, nullptr);
    EXPECT_FALSE(board->thermometer->isVisible());
    EXPECT_EQ(board->thermometer->getPosition(), engine::Vec2(100.f, 380.f));
    EXPECT_FLOAT_EQ(board->thermometer->getScale(), 1.5f);
    for (const Case& c : cases) {
        int before = armature->getAnimation().getCurrentMovementIndex();
        board->setTemperture(c.t);
        EXPECT_EQ(board->thermometer->isVisible(), c.shown) << c.t;
        EXPECT_EQ(armature->getAnimation().getCurrentMovementIndex(), c.animation < 0 ? before : c.animation) << c.t;
        if (!c.badge) {
            EXPECT_EQ(board->temperatureBadge, nullptr) << c.t;
        } else {
            ASSERT_NE(board->temperatureBadge, nullptr) << c.t;
            EXPECT_EQ(CellArt::contentName(board->temperatureBadge), c.badge);
            EXPECT_EQ(named(board->hudPanel, c.badge).size(), 1u);
            // The badge starts at zero size and grows only as time runs.
            EXPECT_FLOAT_EQ(board->temperatureBadge->getScale(), 0.f);
        }
        // Every intro hands over to the heat's lasting animation at its event.
        if (c.animation >= 0) {
            seconds(3.f);
            EXPECT_EQ(armature->getAnimation().getCurrentMovementIndex(), c.animation + 1) << c.t;
        }
    }
    // The old badge went when the new one came; out-of-range heats change nothing.
    EXPECT_EQ(named(board->hudPanel, "TempX3.png").size(), 0u);
    // Heat 5 was the last valid one, so its badge and the visible thermometer must survive both
    // calls.
    board->setTemperture(6);
    board->setTemperture(-1);
    EXPECT_TRUE(board->thermometer->isVisible());
    EXPECT_EQ(CellArt::contentName(board->temperatureBadge), "TempX5.png");
}

TEST_F(ThermometerTest, BadgePopsAndHidesButStays) {
    open(1);
    board->setTemperture(4);
    engine::Node* badge = board->temperatureBadge;
    seconds(0.2f);
    // The badge is at its full 1.5 after 0.2 seconds and shrinks back to nothing later, but it
    // remains a child of the panel until the heat changes.
    EXPECT_NEAR(badge->getScale(), 1.5f, 1e-3f);
    seconds(2.5f);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.f);
    EXPECT_EQ(badge->getParent(), board->hudPanel);
    // A heat below 2 clears the board's badge pointer as well as hiding the thermometer.
    board->setTemperture(1);
    EXPECT_FALSE(board->thermometer->isVisible());
    EXPECT_EQ(board->temperatureBadge, nullptr);
}

}  // namespace
