/*
 * Changes or ends a cell when something reaches its obstacle. State flags are mostly set at once,
 * while the pictures follow in timed actions on the cell that also release the pooled effect. Ice,
 * nail, egg and chameleon share their tags and waiting flags with the idle routines, so a break
 * either takes over the attached idle effect or releases it before attaching its own. An egg
 * removes its cell; stoneBurst only adds shards and leaves the removal to clearBubble.
 */
#include <cstdio>
#include <string>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/scene/Director.h"

// What the obstacles do when a burst or a shot reaches them: a cloud blows
// away, ice cracks, a nail comes out, a double layer peels, an egg hatches,
// a chameleon takes a colour, a spider bites, a stone shatters. Each break
// runs its pooled effect for the length of its animation; the "breaking"
// flags make a second hit in that time do nothing.

namespace {

using CellEffects::WhenNoneFree;

constexpr int kSpiderTag = 887;
constexpr int kPopTag = 888;
constexpr int kNailTag = 889;
constexpr int kIceTag = 890;
constexpr int kEggTag = 891;
// The bat's idle effect uses 893 too, which is why removeEgg can release the bat under this name.
// Changing the number here alone would break that.
constexpr int kBurstTag = 893;

bool soundOn() { return engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true); }
void playSound(const char* path) {
    if (soundOn()) engine::AudioEngine::getInstance().playEffect(path);
}

std::string colourFrame(char colour) {
    char frame[32];
    // Colour '3' gives PopColor3.png: 13 characters and the terminator, well within the 32 bytes.
    std::snprintf(frame, sizeof frame, "PopColor%c.png", colour);
    return frame;
}

/// Runs work on the cell after the delay; it ends with the cell.
void after(PopCell* cell, float seconds, std::function<void()> work) {
    cell->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(work))}));
}

BubbleClear* runningBoard() { return AnimationPool::getInstance()->board; }

/// The water goal counts what is left on the board when cells change.
void refreshWater() { PopCell::waterNumber(); }

}  // namespace

Animations* PopCell::attachedEffect(int tag) const {
    // Null both when no child has the tag and when the child is of another type, so callers test
    // the result.
    return dynamic_cast<Animations*>(getChildByTag(tag));
}

void PopCell::removeCloud() {
    hasCloud = false;
    if (cloudArmature) {
        cloudArmature->setVisible(true);
        CellArt::playArmature(cloudArmature, 0);
    }
    if (cloudSprite) {
        cloudSprite->removeFromParent();
        // Cleared so that a second call skips the removal; the armature would simply play again.
        cloudSprite = nullptr;
    }
}

void PopCell::removeIce() {
    if (iceBreaking) return;
    iceBreaking = true;
    playSound("Sounds/Ice.mp3");
    // The idle shimmer and the crack share 890, so the shimmer goes first. If it started at 0 s
    // and the ice breaks at 0.6 s, the shimmer's own timer at 1 s sees iceBreaking and leaves the
    // crack alone until 1.6 s.
    if (iceWaiting) CellEffects::release(this, kIceTag);
    if (Animations* crack = CellEffects::take(this, GAME_EFF_ICE, 20, kIceTag, WhenNoneFree::MakeOnce, 20))
        crack->playAction();
    iceWaiting = false;
    after(this, 0.5f, [this] {
        if (iceSprite) iceSprite->setVisible(false);
    });
    // hasIce stays true until the crack has played out, and iceBreaking turns away further hits
    // for the same second.
    after(this, 1.f, [this] {
        hasIce = false;
        iceBreaking = false;
        CellEffects::release(this, kIceTag);
        iceWaiting = false;
    });
}

void PopCell::removeNail() {
    hasNail = false;
    if (nailSprite) nailSprite->setVisible(false);
    // An idle effect already under the tag is switched to its pulling-out animation instead of
    // taking a second one from the pool.
    if (Animations* idle = attachedEffect(kNailTag)) {
        idle->playAction();
    } else {
        Animations* pull = CellEffects::take(this, GAME_EFF_NAIL, 100, kNailTag, WhenNoneFree::MakeKept, 111);
        // Raised although this is no idle: it keeps doNailWait from attaching another effect under
        // the tag during the next half second.
        nailWaiting = true;
        if (pull) pull->playAction();
        if (nailSprite) nailSprite->setVisible(false);
    }
    after(this, 0.5f, [this] {
        CellEffects::release(this, kNailTag);
        // The effect is gone: leaving the screen must not bring the nail back.
        nailWaiting = false;
    });
}

void PopCell::removeDouble() {
    if (doubleBreaking) return;
    doubleBreaking = true;
    hasDouble = false;
    inMatch = false;
    refreshWater();

    // With matchColour '2' and doubleLayer '5', kind becomes '5' and the body shows PopColor5.png;
    // with both at '5', kind and picture stay. The layer must be read before it is reset to '?'
    // below.
    if (matchColour != doubleLayer) {
        kind = doubleLayer;
        if (bodySprite) CellArt::setSpriteFrame(bodySprite, colourFrame(doubleLayer));
    }
    doubleLayer = '?';

    BubbleClear* board = runningBoard();
    int32_t points = board ? board->burstPoints() : 10;
    CellEffects::popScore(scoreLabel, points);
    // isCleared is left alone, so the cell can score again when it bursts later.
    if (board) board->addScore(points);

    if (hasCloud) removeCloud();
    playSound("Sounds/jichuxiao.mp3");
    if (doubleSprite) doubleSprite->setVisible(false);

    AnimationPool* pool = AnimationPool::getInstance();
    if (Animations* burst = pool->getFreeAnimations(GAME_EFF_BURST)) {
        // Detached first, since a free effect may still have its last cell as parent.
        burst->removeFromParent();
        burst->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
        addChild(burst, 100, kBurstTag);
        hasBurstEffect = true;
        for (int i = 0; i < static_cast<int>(pool->effects.size()); ++i)
            if (pool->effects[static_cast<size_t>(i)] == burst) effectSlot = i;
        if (burst->burstArmature) burst->burstArmature->setVisible(true);
        burst->playAction();
    } else {
        // No pooled burst at hand: the cell draws its own.
        float half = getContentSize().width / 2.f;
        if (colourBallArmature) colourBallArmature->removeFromParent();
        colourBallArmature = CellArt::armature("jichuxiao");
        colourBallArmature->setPosition({half, half});
        colourBallArmature->setScale(2.f);
        colourBallArmature->setVisible(true);
        addChild(colourBallArmature, 100);
        CellArt::playArmature(colourBallArmature, 0);
        engine::Node* sparks = CellArt::particle("Plists/jichuxiaolizi.plist");
        sparks->setPosition({half, half});
        addChild(sparks);
    }
    if (birdSkeleton) birdSkeleton->setVisible(false);
    // Until this runs, doubleBreaking makes another call return without scoring.
    after(this, 1.f, [this] {
        doubleBreaking = false;
        CellEffects::release(this, kBurstTag);
    });
}

void PopCell::removeEgg() {
    refreshWater();
    playSound("Sounds/egg.mp3");
    // A wobbling egg already has its effect here and hatches on it; otherwise one is taken now.
    // The lookup below serves both cases and finds null if none could be had.
    if (!attachedEffect(kEggTag)) {
        CellEffects::take(this, GAME_EFF_EGG, 100, kEggTag, WhenNoneFree::MakeKept, 111);
        eggWaiting = true;
    }
    if (Animations* hatch = attachedEffect(kEggTag)) hatch->playAction();
    if (bodySprite) bodySprite->setVisible(false);
    eggWaiting = false;
    if (hasBat) {
        CellEffects::release(this, kBurstTag);
        batWaiting = false;
        hasBat = false;
        // The bat flies off with the shell.
        if (batSprite) batSprite->setVisible(false);
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
        // Given back before RemoveSelf, so the pooled effect does not leave with the cell.
        CellEffects::release(this, kEggTag);
        hasBurstEffect = false;
    }), engine::RemoveSelf::create()}));
}

void PopCell::doChange(char colour) {
    if (isCleared || changed) return;
    playSound("Sounds/change.mp3");
    changed = true;
    // The idle effect doubles as the colour change. When the cell is not idling one is attached,
    // and the raised flag stops doPopWait from adding another.
    if (!popWaiting) {
        CellEffects::take(this, GAME_EFF_CHAMELEON, 100, kPopTag, WhenNoneFree::MakeKept, 111);
        popWaiting = true;
    }
    // The digit selects the animation: '3' - '0' plays number 3.
    if (Animations* effect = attachedEffect(kPopTag)) CellArt::playArmature(effect->armature, colour - '0');
    // The new kind counts from this moment, while the body changes its frame only 0.5 s later,
    // under cover of the effect.
    kind = colour;
    isColour = true;
    after(this, 0.5f, [this, colour] {
        if (bodySprite) {
            CellArt::setSpriteFrame(bodySprite, colourFrame(colour));
            bodySprite->setPosition({getContentSize().width / 2.f, getContentSize().height / 2.f});
            AnimationPool::sizeCircleTo(bodySprite);
        }
        CellEffects::release(this, kPopTag);
        popWaiting = false;
        changed = false;
        isCleared = false;
        inMatch = true;
    });
}

void PopCell::doSpider(int mode) {
    refreshWater();
    BubbleClear* board = runningBoard();
    if (board && board->cellLayer) {
        // Cell position plus layer position gives the height in the view. With a view 1136 high, a
        // cell at 1500 and the layer at -400 gives 1100 and plays; with the layer at -300 it gives
        // 1200 and nothing starts. Without a board or layer the test is skipped.
        float y = getPositionY() + board->cellLayer->getPositionY();
        if (y >= engine::Director::getInstance().getVisibleSize().height) return;
    }
    if (mode == 1) {
        // hasBurstEffect says here that a spider effect is attached. A bite replaces it, whereas
        // the idle mode below gives way to it.
        if (hasBurstEffect) CellEffects::release(this, kSpiderTag);
        if (Animations* bite = CellEffects::take(this, GAME_EFF_SPIDER, 100, kSpiderTag, WhenNoneFree::MakeOnce, 111)) {
            hasBurstEffect = true;
            bite->playAction();
        }
    } else {
        if (hasBurstEffect) return;
        Animations* idle = CellEffects::take(this, GAME_EFF_SPIDER, 100, kSpiderTag, WhenNoneFree::Skip, 100);
        if (!idle) return;
        hasBurstEffect = true;
        idle->playWait();
        if (bodySprite) bodySprite->setVisible(false);
    }
    after(this, 0.5f, [this] {
        // Calls can overlap and leave two timers waiting; the first releases the effect and lowers
        // the flag, and the second then returns here.
        if (!hasBurstEffect) return;
        CellEffects::release(this, kSpiderTag);
        if (bodySprite) bodySprite->setVisible(true);
        hasBurstEffect = false;
    });
}

void PopCell::stoneBurst() {
    if (bodySprite) bodySprite->setVisible(false);
    // Built for this burst and not taken from the pool, so there is no tag and no slot to keep.
    engine::Node* shards = CellArt::armature("yuanxingshitousuidiao");
    shards->setPosition({getContentSize().width / 2.f, getContentSize().height / 2.f});
    shards->setScale(0.5f);
    addChild(shards, 100);
    CellArt::playArmature(shards, 0);
}
