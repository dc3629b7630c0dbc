/*
 * Checks how obstacle cells react to a nearby shot, to a burst or to a direct call: ice, double
 * layers, chameleons, spiders, eggs, stones, nails and clouds. A test lays out a row, lands a shot
 * or calls the cell's method, then looks up the attached effect by its tag and runs time on until
 * it is gone. The effects belong to the shared AnimationPool, and the PoolRuleTest cases set down
 * what a caller does when none of its kind is free. Flags, sprites and pool use have to change
 * together, or an effect would stay in use after its cell is done with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "tests/board/ShotFixture.h"

namespace {

using boardtest::Special;

// PoolRuleTest below is this class under a second name, so the pool's rules report as a suite of
// their own.
class ObstacleTest : public boardtest::ShotFixture {
protected:
    // Gives null both when no child has the tag and when the child is not a pooled effect type.
    // Tags can be shared by different effects, so callers check the kind as well.
    static Animations* effect(PopCell* cell, int tag) { return dynamic_cast<Animations*>(cell->getChildByTag(tag)); }
    /// The pool's effects of this kind that are free now.
    static int freeOf(GAME_EFF_TYPE type) {
        int n = 0;
        for (Animations* e : AnimationPool::getInstance()->effects) n += (e->kind == type && !e->inUse) ? 1 : 0;
        return n;
    }
    /// Marks every listed effect of the kind in use, so none is free.
    static void exhaust(GAME_EFF_TYPE type) {
        // Sets the flag and nothing else, without attaching the effects to a cell. An effect added
        // to the list afterwards is free again.
        for (Animations* e : AnimationPool::getInstance()->effects)
            if (e->kind == type) e->inUse = true;
    }
    // Needs an exact path. Reading soundsPlayed also empties the record, so a test with several
    // questions about the same moment must keep the list it gets.
    bool played(const std::vector<std::string>& sounds, const std::string& path) {
        for (const std::string& s : sounds)
            if (s == path) return true;
        return false;
    }
};

using PoolRuleTest = ObstacleTest;

TEST_F(PoolRuleTest, FreeOnlyAndOnceUseLeaveTheListAlone) {
    AnimationPool* pool = AnimationPool::getInstance();
    exhaust(GAME_EFF_EGG);
    size_t listed = pool->effects.size();
    // With all of them in use the lookup returns null and makes no new effect; making one is up to
    // the caller.
    EXPECT_EQ(pool->getFreeAnimations(GAME_EFF_EGG), nullptr);
    EXPECT_EQ(pool->effects.size(), listed);

    // An effect made for one use starts in use and is not listed, so no later lookup can hand it
    // out.
    engine::RefPtr<Animations> once(pool->makeOnce(GAME_EFF_EGG));
    ASSERT_TRUE(once);
    EXPECT_TRUE(once->inUse);
    EXPECT_EQ(pool->effects.size(), listed);
    layout({"1"});
    at(0, 0)->addChild(once.get());
    // Draining drops the reference still pending from creation, which would otherwise make the
    // count below 3.
    engine::AutoreleasePool::getInstance().drain();
    // Held by its parent and this test only: nothing keeps it once both let go.
    EXPECT_EQ(once->getReferenceCount(), 2);

    pool->preCreate(GAME_EFF_EGG, 1);
    Animations* free = pool->getFreeAnimations(GAME_EFF_EGG);
    ASSERT_NE(free, nullptr);
    // Handing an effect out marks it in use, so the second request finds nothing although the
    // effect has not been attached to a cell.
    EXPECT_TRUE(free->inUse);
    EXPECT_EQ(pool->getFreeAnimations(GAME_EFF_EGG), nullptr);
}

TEST_F(ObstacleTest, IcedColourBubbleNextToABurstLosesItsIceAndStays) {
    // A group of three 1s bursts beside an iced 1, which never joins it.
    layout({"110100000000"}, {{0, 3, "ice"}});
    // The shot fills column 2 between the two 1s and the iced one. Columns 0 to 2 burst; the ice
    // keeps column 3 out of the group and cracks because it is a neighbour.
    land('1', 0, 2);
    PopCell* iced = at(0, 3);
    ASSERT_NE(iced, nullptr);
    EXPECT_TRUE(iced->iceBreaking);
    Animations* crack = effect(iced, 890);
    ASSERT_NE(crack, nullptr);
    EXPECT_EQ(crack->kind, GAME_EFF_ICE);
    EXPECT_EQ(crack->getLocalZOrder(), 20);
    EXPECT_TRUE(played(soundsPlayed(), "Sounds/Ice.mp3"));
    // The ice goes in two steps. By 0.6 seconds its picture is hidden but hasIce still holds; by
    // 1.1 seconds the flags are cleared and the crack effect is gone.
    seconds(0.6f);
    EXPECT_FALSE(iced->iceSprite->isVisible());
    EXPECT_TRUE(iced->hasIce);
    seconds(0.5f);
    EXPECT_FALSE(iced->hasIce);
    EXPECT_FALSE(iced->iceBreaking);
    EXPECT_EQ(effect(iced, 890), nullptr);
    settle();
    EXPECT_EQ(at(0, 3), iced);
    EXPECT_EQ(iced->kind, '1');
    EXPECT_EQ(gridText(1)[0], "000100000000");
}

TEST_F(ObstacleTest, SecondHitOnBreakingIceDoesNothing) {
    layout({"1"}, {{0, 0, "ice"}});
    PopCell* iced = at(0, 0);
    iced->removeIce();
    Animations* first = effect(iced, 890);
    // Throws away the sound of the first crack, so that the empty list below speaks for the second
    // call alone.
    soundsPlayed();
    iced->removeIce();
    EXPECT_EQ(effect(iced, 890), first);
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(ObstacleTest, IcedFirecrackerStaysButAnIcedBombGoesOffBesideTheShot) {
    struct Case {
        char special;
        bool setOff;
    };
    // The shot lands without a match beside the iced special; a 3 sits on
    // the special's other side, in reach of a blast.
    for (const Case& c : {Case{'b', false}, Case{'K', true}}) {
        // The row reads 3, special, then empty slots, and the shot goes to column 2. A blast from
        // column 1 therefore has one bubble to take on either side.
        layout({std::string("3") + c.special + "0000000000"}, {{0, 1, "ice"}});
        // Both cells may leave the board during the test, and these references keep them readable
        // after that.
        engine::RefPtr<PopCell> special(at(0, 1));
        engine::RefPtr<PopCell> beyond(at(0, 0));
        land('2', 0, 2);
        // The iced firecracker must not react at all: its ice stays whole and the 3 behind it
        // keeps its slot.
        if (!c.setOff) {
            settle();
            EXPECT_EQ(at(0, 1), special.get());
            EXPECT_TRUE(special->hasIce);
            EXPECT_FALSE(special->iceBreaking);
            EXPECT_EQ(at(0, 0), beyond.get());
            continue;
        }
        EXPECT_EQ(at(0, 1), nullptr);  // the bomb left its slot at once
        EXPECT_TRUE(board->clearedThisTurn);
        // The slot is emptied before any time passes, but the blast appears a moment later, so the
        // effect is looked up after this short wait.
        seconds(0.15f);
        EXPECT_TRUE(special->isCleared);
        // Held here: a blast used once is freed when its cell lets it go.
        engine::RefPtr<Animations> blast(effect(special.get(), 888));
        ASSERT_NE(blast.get(), nullptr);
        EXPECT_EQ(blast->kind, GAME_EFF_BOMB);
        EXPECT_TRUE(played(soundsPlayed(), "Sounds/bomb1.mp3"));
        // The blast took the shot and the 3 beyond it.
        EXPECT_EQ(at(0, 0), nullptr);
        EXPECT_EQ(at(0, 2), nullptr);
        EXPECT_TRUE(beyond->isCleared);
        seconds(1.f);
        EXPECT_EQ(special->getParent(), nullptr);
        EXPECT_FALSE(blast->inUse);
    }
}

TEST_F(ObstacleTest, ASpecialSetOffThroughItsIceLosesItQuietly) {
    layout({"K"}, {{0, 0, "ice"}});
    PopCell* bomb = at(0, 0);
    // Starts the idle ice effect if the pool has a free one, so setting off the bomb has to end
    // that as well as remove the ice.
    bomb->doIceWait();
    board->doAction(bomb);
    EXPECT_FALSE(bomb->hasIce);
    EXPECT_FALSE(bomb->iceWaiting);
    EXPECT_FALSE(bomb->iceSprite->isVisible());
    // Tag 890 would hold the crack that removeIce shows. Setting off the special skips both the
    // crack and its sound.
    EXPECT_EQ(effect(bomb, 890), nullptr);
    EXPECT_FALSE(played(soundsPlayed(), "Sounds/Ice.mp3"));
}

TEST_F(ObstacleTest, DoubleLayerKeepsOrTakesTheLayerColourByTheMatch) {
    struct Case {
        char shot;
        char kindAfter;
    };
    // A '2' cell under a '5' layer, reached by a match of 5 or of 2.
    for (const Case& c : {Case{'5', '2'}, Case{'2', '5'}}) {
        // The shot lands at column 2 next to a bubble of its own colour, and the layered cell at
        // column 0 completes the three. For shot '5' the row starts with 25, for shot '2' with 22.
        std::string row = std::string("2") + c.shot + "0000000000";
        layout({row}, {{0, 0, "double5"}});
        PopCell* layered = at(0, 0);
        int32_t scoreBefore = board->score;
        // The value of one burst is read before the shot, so the total below does not depend on a
        // fixed number. If a burst is worth 10, the turn brings 30.
        int32_t points = board->burstPoints();
        land(c.shot, 0, 2);
        seconds(0.2f);  // the cascade reaches it two rings out
        EXPECT_EQ(at(0, 0), layered) << c.shot;  // peeled, not burst
        EXPECT_FALSE(layered->hasDouble);
        // A question mark stands in doubleLayer once there is no layer.
        EXPECT_EQ(layered->doubleLayer, '?');
        // A match of 5 uses up the layer and leaves the 2 beneath. A match of 2 uses up the cell's
        // own colour, so it goes on as the layer's 5.
        EXPECT_EQ(layered->kind, c.kindAfter) << "match of " << c.shot;
        EXPECT_FALSE(layered->doubleSprite->isVisible());
        EXPECT_TRUE(layered->hasBurstEffect);
        Animations* burst = effect(layered, 893);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->kind, GAME_EFF_BURST);
        // The cell's effectSlot is an index into the pool's list, so the order of that list
        // matters while a cell holds an effect.
        EXPECT_EQ(AnimationPool::getInstance()->effects[static_cast<size_t>(layered->effectSlot)], burst);
        EXPECT_TRUE(layered->scoreLabel->isVisible());
        settle();
        EXPECT_EQ(board->score - scoreBefore, 3 * points);  // the two bursts and the peel
        EXPECT_EQ(effect(layered, 893), nullptr);
        EXPECT_FALSE(layered->doubleBreaking);
        EXPECT_FALSE(burst->inUse);
    }
}

TEST_F(ObstacleTest, DoubleLayerWithoutAFreeBurstDrawsItsOwn) {
    layout({"2"}, {{0, 0, "double5"}});
    exhaust(GAME_EFF_BURST);
    size_t listed = AnimationPool::getInstance()->effects.size();
    PopCell* layered = at(0, 0);
    // A match would set this before the peel. Here removeDouble is called directly, so the colour
    // is set by hand to that of the layer.
    layered->matchColour = '5';
    layered->removeDouble();
    EXPECT_EQ(effect(layered, 893), nullptr);
    ASSERT_NE(layered->colourBallArmature, nullptr);
    EXPECT_EQ(CellArt::contentName(layered->colourBallArmature), "jichuxiao");
    EXPECT_FLOAT_EQ(layered->colourBallArmature->getScale(), 2.f);
    // Without a free burst the cell draws an armature of its own at double scale, and the pool
    // does not grow.
    EXPECT_EQ(AnimationPool::getInstance()->effects.size(), listed);
}

TEST_F(ObstacleTest, ChameleonTakesTheColourOfABurstButNotOfTheColourBall) {
    struct Case {
        char shot;
        bool changes;
    };
    for (const Case& c : {Case{'3', true}, Case{'Z', false}}) {
        // The shot at column 2 completes 3, 3, 3 beside the chameleon at column 3. The colour ball
        // lands in the same place, but gives it no colour to take.
        layout({"330c00000000"});
        PopCell* chameleon = at(0, 3);
        land(c.shot, 0, 2);
        // The changed flag is set as the shot lands, while the kind is compared after the board
        // has settled and the change effect has run.
        EXPECT_EQ(chameleon->changed, c.changes) << c.shot;
        if (c.changes) {
            Animations* e = effect(chameleon, 888);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->kind, GAME_EFF_CHAMELEON);
            EXPECT_TRUE(board->colourChangePending);
            EXPECT_TRUE(played(soundsPlayed(), "Sounds/change.mp3"));
        }
        settle();
        EXPECT_EQ(at(0, 3), chameleon);
        EXPECT_EQ(chameleon->kind, c.changes ? '3' : 'c') << c.shot;
        EXPECT_EQ(chameleon->isColour, c.changes);
        // A chameleon still waiting for its colour idles on screen; a changed
        // one has given its effect back.
        EXPECT_EQ(chameleon->popWaiting, !c.changes);
        if (c.changes) {
            EXPECT_EQ(effect(chameleon, 888), nullptr);
        }
        // Empties the list between rounds, so the second layout does not start with a cell from
        // the first.
        board->changedCells.clear();
    }
}

TEST_F(ObstacleTest, OnlyTheFirstSpiderBitesAShotThatMadeNoMatch) {
    // Left comes before right in the neighbour order.
    layout({"S0S000000000"});
    PopCell* left = at(0, 0);
    PopCell* right = at(0, 2);
    // The 4 lands between two spiders and matches nothing. Both could bite, but the shot can be
    // eaten once, and the left one comes first.
    land('4', 0, 1);
    EXPECT_EQ(at(0, 1), nullptr);  // eaten
    ASSERT_NE(effect(left, 887), nullptr);
    EXPECT_EQ(effect(left, 887)->kind, GAME_EFF_SPIDER);
    EXPECT_TRUE(left->hasBurstEffect);
    EXPECT_EQ(effect(right, 887), nullptr);
    EXPECT_FALSE(right->hasBurstEffect);
    // Kept in a variable because reading the sounds empties the record. The count of 1 also shows
    // that the right spider stayed silent.
    std::vector<std::string> sounds = soundsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sounds/spider.mp3"), 1);
    seconds(0.6f);
    EXPECT_EQ(effect(left, 887), nullptr);
    EXPECT_TRUE(left->bodySprite->isVisible());
}

TEST_F(ObstacleTest, SpiderAboveTheScreenEatsUnseen) {
    layout({"S00000000000"});
    // Scroll the grid up until row 0 is past the top of the screen.
    board->cellLayer->stopAllActions();
    // Moves the layer up by a full screen height. Its running actions were stopped first, since a
    // scroll in progress could move it back.
    board->cellLayer->setPositionY(board->geometry().H);
    land('4', 0, 1);
    EXPECT_EQ(at(0, 1), nullptr);
    EXPECT_EQ(effect(at(0, 0), 887), nullptr);
    EXPECT_FALSE(at(0, 0)->hasBurstEffect);
    // Argument 0 asks for the idle animation and 1 for the bite. The idle is skipped above the
    // screen too, so no effect is taken where it cannot be seen.
    at(0, 0)->doSpider(0);
    EXPECT_EQ(effect(at(0, 0), 887), nullptr);
}

TEST_F(ObstacleTest, EggNextToAShotHatchesAndLeaves) {
    struct Case {
        bool iced;
        bool hatches;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        // Ice protects the egg: the second round uses the same shot and slot, but the iced egg
        // stays where it is.
        std::vector<Special> specials;
        if (c.iced) specials.push_back({0, 0, "ice"});
        layout({"e00000000000"}, specials);
        engine::RefPtr<PopCell> egg(at(0, 0));
        land('2', 0, 1);
        if (!c.hatches) {
            settle();
            EXPECT_EQ(at(0, 0), egg.get());
            continue;
        }
        EXPECT_EQ(at(0, 0), nullptr);
        EXPECT_TRUE(egg->isCleared);
        // The turn is held for at least the 0.8 seconds of hatching; the small allowance absorbs
        // float rounding.
        EXPECT_GE(board->overTime, 0.8f - 1e-4f);
        Animations* hatch = effect(egg.get(), 891);
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->kind, GAME_EFF_EGG);
        EXPECT_FALSE(egg->bodySprite->isVisible());
        EXPECT_TRUE(played(soundsPlayed(), "Sounds/egg.mp3"));
        // The slot was emptied at once, but the cell stays on screen until the hatching has
        // played. Then it leaves its parent and the effect is free again.
        seconds(1.1f);
        EXPECT_EQ(egg->getParent(), nullptr);
        EXPECT_FALSE(hatch->inUse);
    }
}

TEST_F(ObstacleTest, StoneThatLosesItsHoldShattersInPlace) {
    layout({"110000000000", "s00000000000"});
    engine::RefPtr<PopCell> stone(at(1, 0));
    // Makes sure that the stone starts out attached. Otherwise it would fall for want of a
    // neighbour whatever the shot did.
    ASSERT_FALSE(board->getNear6Pop(stone.get()).empty());
    // The third 1 bursts the pair from which the stone at (1, 0) hangs, and nothing else holds it.
    land('1', 0, 2);
    settle(3.f);
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_TRUE(stone->isCleared);
    EXPECT_FALSE(stone->bodySprite->isVisible());
    bool shards = false;
    for (engine::Node* child : stone->getChildren())
        if (CellArt::contentName(child) == "yuanxingshitousuidiao") {
            shards = true;
            EXPECT_FLOAT_EQ(child->getScale(), 0.5f);
            EXPECT_EQ(child->getLocalZOrder(), 100);
        }
    // After settling, the stone may already have been taken off the board. The shards are
    // therefore required just while it still has a parent.
    EXPECT_TRUE(shards || stone->getParent() == nullptr);
    seconds(1.1f);
    EXPECT_EQ(stone->getParent(), nullptr);
}

TEST_F(ObstacleTest, NailComesOutWithItsBurst) {
    layout({"110000000000"}, {{0, 0, "nail"}});
    PopCell* nailed = at(0, 0);
    engine::RefPtr<PopCell> hold(nailed);
    land('1', 0, 2);
    // The nailed cell is two columns from the shot, so the burst needs a moment to travel to it
    // before the nail is pulled.
    seconds(0.2f);  // the cascade reaches the nailed cell
    EXPECT_FALSE(nailed->hasNail);
    EXPECT_FALSE(nailed->nailSprite->isVisible());
    Animations* pull = effect(nailed, 889);
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->kind, GAME_EFF_NAIL);
    seconds(0.6f);
    EXPECT_EQ(effect(nailed, 889), nullptr);
    EXPECT_FALSE(nailed->nailWaiting);
}

TEST_F(ObstacleTest, CloudBlowsAwayBesideTheShot) {
    layout({"3"}, {{0, 0, "cloud"}});
    PopCell* clouded = at(0, 0);
    // The 5 matches nothing, so landing next to the cloud is enough to blow it away. The bubble
    // under it keeps its slot.
    land('5', 0, 1);
    EXPECT_FALSE(clouded->hasCloud);
    EXPECT_EQ(clouded->cloudSprite, nullptr);
    EXPECT_TRUE(clouded->cloudArmature->isVisible());
    EXPECT_EQ(at(0, 0), clouded);
}


TEST_F(PoolRuleTest, EachUserWhenNoEffectOfItsKindIsFree) {
    // Skips shows nothing, MakesKept creates an effect and adds it to the pool's list, and
    // MakesOnce creates one that is attached but never listed.
    enum Rule { Skips, MakesKept, MakesOnce };
    struct Case {
        const char* name;
        char kind;
        const char* special;
        GAME_EFF_TYPE type;
        int tag;
        Rule rule;
        // The z-order expected for a newly made effect. It is not looked at for the cases that
        // skip.
        int freshZ;
        void (*call)(PopCell*);
    };
    // The same kind can follow different rules: idle ice is skipped when none is free, while
    // breaking ice makes one for a single use. A new effect user belongs in this table with its
    // own rule.
    const Case cases[] = {
        {"ice idle", '1', "ice", GAME_EFF_ICE, 890, Skips, 0, [](PopCell* c) { c->doIceWait(); }},
        {"egg idle", 'e', "", GAME_EFF_EGG, 891, Skips, 0, [](PopCell* c) { c->doDanWait(); }},
        {"spider idle", 'S', "", GAME_EFF_SPIDER, 887, Skips, 0, [](PopCell* c) { c->doSpider(0); }},
        {"spider bite", 'S', "", GAME_EFF_SPIDER, 887, MakesOnce, 111, [](PopCell* c) { c->doSpider(1); }},
        {"ice break", '1', "ice", GAME_EFF_ICE, 890, MakesOnce, 20, [](PopCell* c) { c->removeIce(); }},
        {"nail idle", '1', "nail", GAME_EFF_NAIL, 889, MakesKept, 1000, [](PopCell* c) { c->doNailWait(); }},
        {"nail break", '1', "nail", GAME_EFF_NAIL, 889, MakesKept, 111, [](PopCell* c) { c->removeNail(); }},
        {"egg break", 'e', "", GAME_EFF_EGG, 891, MakesKept, 111, [](PopCell* c) { c->removeEgg(); }},
        {"chameleon change", 'c', "", GAME_EFF_CHAMELEON, 888, MakesKept, 111, [](PopCell* c) { c->doChange('4'); }},
        {"chameleon idle", 'c', "", GAME_EFF_CHAMELEON, 888, MakesKept, 10, [](PopCell* c) { c->doPopWait(); }},
        {"pinecone idle", 'P', "", GAME_EFF_PINECONE, 888, MakesKept, 10, [](PopCell* c) { c->doPopWait(); }},
        {"firecracker idle", 'b', "", GAME_EFF_FIRECRACKER, 888, MakesKept, 10, [](PopCell* c) { c->doPopWait(); }},
        {"spirit house idle", 'w', "", GAME_EFF_SPIRIT_HOUSE, 888, MakesKept, 10, [](PopCell* c) { c->doPopWait(); }},
        {"spirit idle", '1', "spirit", GAME_EFF_SPIRIT, 894, MakesKept, 111, [](PopCell* c) { c->doSpiritWait(); }},
        {"radial idle", '7', "", GAME_EFF_RADIAL, 892, MakesKept, 111, [](PopCell* c) { c->doRadialWait(); }},
    };
    AnimationPool* pool = AnimationPool::getInstance();
    for (const Case& c : cases) {
        std::vector<Special> specials;
        if (*c.special) specials.push_back({0, 0, c.special});
        layout({std::string(1, c.kind)}, specials);
        PopCell* cell = at(0, 0);
        // Runs after the layout, so effects that the layout itself added to the pool are used up
        // as well.
        exhaust(c.type);
        int listed = pool->countOfKind(c.type);
        c.call(cell);
        Animations* e = effect(cell, c.tag);
        switch (c.rule) {
            case Skips:
                EXPECT_EQ(e, nullptr) << c.name;
                // The flags must stay clear when nothing was shown. A cell that believed it was
                // idling would ignore the next start and never animate.
                EXPECT_FALSE(cell->iceWaiting || cell->eggWaiting || cell->hasBurstEffect) << c.name;
                EXPECT_EQ(pool->countOfKind(c.type), listed) << c.name;
                break;
            case MakesKept:
            case MakesOnce:
                ASSERT_NE(e, nullptr) << c.name;
                EXPECT_EQ(e->kind, c.type) << c.name;
                EXPECT_TRUE(e->inUse) << c.name;
                EXPECT_EQ(e->getLocalZOrder(), c.freshZ) << c.name;
                // If 4 were listed before the call, a kept effect makes 5 and one made for a
                // single use leaves 4.
                EXPECT_EQ(pool->countOfKind(c.type), listed + (c.rule == MakesKept ? 1 : 0)) << c.name;
                break;
        }
    }
}

TEST_F(PoolRuleTest, IdleEffectsTakeAFreeOneAndGiveItBack) {
    // With one free of each kind the idles take it at their own z-order; the
    // short ones give it back after a second, the lasting ones when hidden.
    layout({"1e1"}, {{0, 0, "ice"}, {0, 2, "nail"}});
    AnimationPool* pool = AnimationPool::getInstance();
    pool->preCreate(GAME_EFF_ICE, 1);
    pool->preCreate(GAME_EFF_EGG, 1);
    pool->preCreate(GAME_EFF_NAIL, 1);
    // Noted after the free nail is added, so an unchanged count later proves that the idle took
    // that one and did not make another.
    int nails = pool->countOfKind(GAME_EFF_NAIL);
    PopCell* iced = at(0, 0);
    PopCell* egg = at(0, 1);
    PopCell* nailed = at(0, 2);
    iced->doIceWait();
    egg->doDanWait();
    nailed->doNailWait();
    ASSERT_NE(effect(iced, 890), nullptr);
    EXPECT_EQ(effect(iced, 890)->getLocalZOrder(), 200);
    EXPECT_FALSE(iced->iceSprite->isVisible());
    ASSERT_NE(effect(egg, 891), nullptr);
    EXPECT_EQ(effect(egg, 891)->getLocalZOrder(), 100);
    EXPECT_FALSE(egg->bodySprite->isVisible());
    ASSERT_NE(effect(nailed, 889), nullptr);
    EXPECT_EQ(effect(nailed, 889)->getLocalZOrder(), 1000);
    EXPECT_EQ(pool->countOfKind(GAME_EFF_NAIL), nails);
    // The sum is 0 just when all three kinds have been used up, since none of the counts can be
    // negative.
    EXPECT_EQ(freeOf(GAME_EFF_ICE) + freeOf(GAME_EFF_EGG) + freeOf(GAME_EFF_NAIL), 0);

    // A second start while one runs is ignored.
    iced->doIceWait();
    EXPECT_EQ(freeOf(GAME_EFF_ICE), 0);

    // Just past the second that the ice and egg idles last. Both restore the sprite they had
    // hidden and give their effect back without a further call.
    seconds(1.1f);
    EXPECT_EQ(effect(iced, 890), nullptr);
    EXPECT_TRUE(iced->iceSprite->isVisible());
    EXPECT_FALSE(iced->iceWaiting);
    EXPECT_EQ(effect(egg, 891), nullptr);
    EXPECT_TRUE(egg->bodySprite->isVisible());
    EXPECT_EQ(freeOf(GAME_EFF_ICE), 1);
    EXPECT_EQ(freeOf(GAME_EFF_EGG), 1);
    ASSERT_NE(effect(nailed, 889), nullptr);  // the nail's idle lasts
    // The lasting idle needs this call to end. It detaches the effect, shows the plain nail again
    // and frees the effect.
    nailed->hideNailWait();
    EXPECT_EQ(effect(nailed, 889), nullptr);
    EXPECT_TRUE(nailed->nailSprite->isVisible());
    EXPECT_EQ(freeOf(GAME_EFF_NAIL), 1);
}

TEST_F(ObstacleTest, VisibilityPassStartsAndStopsTheLastingIdles) {
    layout({"c1"}, {{0, 1, "nail"}});
    board->cellLayer->stopAllActions();
    // Position 0 leaves the cells on screen for the first pass. The layer's actions are stopped
    // beforehand, so nothing moves it between the two passes.
    board->cellLayer->setPositionY(0);
    board->setWaitAnimation();
    EXPECT_TRUE(at(0, 0)->popWaiting);
    EXPECT_TRUE(at(0, 0)->bodySprite->isVisible());  // the chameleon keeps its body
    EXPECT_TRUE(at(0, 1)->nailWaiting);
    board->cellLayer->setPositionY(board->geometry().H);
    // The same call also stops idles: with the cells above the screen it takes their effects away
    // and brings the nail's own sprite back.
    board->setWaitAnimation();
    EXPECT_FALSE(at(0, 0)->popWaiting);
    EXPECT_EQ(effect(at(0, 0), 888), nullptr);
    EXPECT_FALSE(at(0, 1)->nailWaiting);
    EXPECT_TRUE(at(0, 1)->nailSprite->isVisible());
}

TEST_F(ObstacleTest, ABurstGivesItsIdleEffectsBack) {
    // Otherwise the pool would keep them in use for good and make new ones.
    layout({"1P7"}, {{0, 0, "spirit"}});
    at(0, 0)->doSpiritWait();
    at(0, 1)->doPopWait();
    at(0, 2)->doRadialWait();
    // The effects are remembered before the bursts, because afterwards they can no longer be found
    // through the cell. Three different tags are covered: 894, 888 and 892.
    std::vector<Animations*> idles = {effect(at(0, 0), 894), effect(at(0, 1), 888), effect(at(0, 2), 892)};
    for (int c = 0; c < 3; ++c) {
        ASSERT_NE(idles[c], nullptr) << c;
        at(0, c)->clearBubble();
        // No time runs between the burst and this check, so the effect must be released within
        // clearBubble itself and not when the cell leaves later.
        EXPECT_FALSE(idles[c]->inUse) << c;
        EXPECT_EQ(idles[c]->getParent(), nullptr) << c;
    }
}

}  // namespace
