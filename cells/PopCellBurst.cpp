/*
 * Carries a cell from the first burst call to its removal from the scene. clearBubble and
 * noVoiceClear share one lock, so whichever comes first does the scoring and the other returns
 * after the water recount. clearBubble picks the pictures and the remaining lifetime by kind,
 * while noVoiceClear gives every kind the same plain burst. The later steps are timed actions on
 * the cell itself, and pooled effects are found again by tag when they have to be released.
 */
#include <cstdio>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "level_ui/WinLayer.h"

// A cell's burst. isCleared is the lock: a cell bursts, and scores, once.
// The overlays go first, then the kind's own pictures play and the cell
// leaves after them. It never leaves its parent in the same frame: callers
// still read it (its slot, its flags) right after the burst.

namespace {

using CellEffects::WhenNoneFree;

constexpr int kSpiderTag = 887;
// The idle effects of 'P', 'b', 'c' and 'w' and the burst picture share this number, so an idle
// must be released before a burst is attached; otherwise a lookup by tag could find the wrong
// child.
constexpr int kPopTag = 888;
constexpr int kIceTag = 890;
constexpr int kEggTag = 891;
constexpr int kRadialTag = 892;
constexpr int kBatTag = 893;
constexpr int kSpiritTag = 894;
constexpr int kSpiritBallTag = 778;

bool soundOn() { return engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true); }
void playSound(const char* path) {
    if (soundOn()) engine::AudioEngine::getInstance().playEffect(path);
}

}  // namespace

void PopCell::scoreBurst() {
    PopCell* cell = this;
    BubbleClear* board = AnimationPool::getInstance()->board;
    // Without a board the label still shows 10, but no score is added anywhere.
    int32_t points = board ? board->burstPoints() : 10;
    if (engine::Node* label = cell->scoreLabel) {
        CellArt::setLabelText(label, std::to_string(points));
        label->setVisible(true);
        // Both parts run side by side: the label waits 0.5 s, shrinks to half size in 0.2 s and
        // hides at 0.7 s, while the rise of 10 units takes 0.9 s, so it vanishes while still
        // moving.
        label->runAction(engine::Spawn::create(
            {engine::MoveBy::create(0.9f, {0, 10}),
             engine::Sequence::create({engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.2f, 0.5f), engine::Hide::create()})}));
    }
    if (board) board->addScore(points);
}

int PopCell::poolSlotOf(const Animations* effect) {
    const auto& list = AnimationPool::getInstance()->effects;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == effect) return static_cast<int>(i);
    return -1;
}

namespace {

// The timer is an action of the cell, so stopAllActions in leaveNow also cancels work that is
// still waiting here.
void after(PopCell* cell, float seconds, std::function<void()> work) {
    cell->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(work))}));
}

/// Leaves the scene in the next frame, with nothing more to play.
void leaveNow(PopCell* cell) {
    cell->stopAllActions();
    cell->setVisible(false);
    cell->runAction(engine::Sequence::create({engine::DelayTime::create(0.f), engine::RemoveSelf::create()}));
}

void leaveAfter(PopCell* cell, float seconds, int effectTag) {
    after(cell, seconds, [cell, effectTag] {
        // Tag 0 stands for no pooled effect. The release has to come before the removal, while the
        // effect is still a child of the cell.
        if (effectTag) CellEffects::release(cell, effectTag);
        cell->hasBurstEffect = false;
        cell->removeFromParent();
    });
}

}  // namespace

void PopCell::waterNumber() {
    // Both bursts call this ahead of their isCleared test, so a repeated call on a cleared cell
    // still asks the board for a recount.
    if (BubbleClear* board = AnimationPool::getInstance()->board) board->waterN();
}

/// The overlays a burst takes away: cloud, nail, ice, spirit, double layer,
/// bat (it escapes) and the rocket's idle effect.
static void overlaysGo(PopCell* cell, bool withEgg) {
    // Read before the flag is lowered below; the escape starts last, once the idle bat under 893
    // has been given back.
    bool hadBat = cell->hasBat;
    if (cell->hasCloud) cell->removeCloud();
    if (cell->hasNail) cell->removeNail();
    if (cell->iceWaiting) CellEffects::release(cell, kIceTag);
    if (cell->iceSprite) cell->iceSprite->setVisible(false);
    cell->hasIce = cell->iceWaiting = false;
    if (cell->spiritWaiting) CellEffects::release(cell, kSpiritTag);
    cell->spiritWaiting = false;
    if (cell->hasSpirit) {
        cell->removeChildByTag(kSpiritBallTag);
        // The field is a plain reference to a child, so it is cleared together with the removal
        // and later code cannot reach a node that is gone.
        cell->spiritSprite = nullptr;
        cell->hasSpirit = false;
    }
    if (cell->doubleSprite) cell->doubleSprite->setVisible(false);
    if (cell->batWaiting) CellEffects::release(cell, kBatTag);
    cell->batWaiting = false;
    cell->hasBat = false;
    if (cell->radialWaiting) CellEffects::release(cell, kRadialTag);
    cell->radialWaiting = false;
    if (withEgg && cell->eggWaiting) {
        CellEffects::release(cell, kEggTag);
        cell->eggWaiting = false;
    }
    if (hadBat) cell->doBatEscape();
}

/// The plain burst picture: a pooled burst (its inner picture shown or not),
/// or the cell's own armature when none is free.
static void plainBurst(PopCell* cell, bool innerShown, bool sparksWhenOwn) {
    float half = cell->getContentSize().width / 2.f;
    if (Animations* burst = AnimationPool::getInstance()->getFreeAnimations(GAME_EFF_BURST)) {
        // A node has one parent at a time, and a free effect may still hang under the cell that
        // used it last.
        burst->removeFromParent();
        burst->setPosition({half, half});
        cell->addChild(burst, 100, kPopTag);
        cell->hasBurstEffect = true;
        cell->effectSlot = PopCell::poolSlotOf(burst);
        if (burst->burstArmature) burst->burstArmature->setVisible(innerShown);
        burst->playAction();
    } else {
        // An armature from before is taken out first, so that the cell holds one at a time and the
        // field refers to the one playing.
        if (cell->colourBallArmature) cell->colourBallArmature->removeFromParent();
        cell->colourBallArmature = CellArt::armature("jichuxiao");
        cell->colourBallArmature->setPosition({half, half});
        cell->colourBallArmature->setScale(2.f);
        cell->addChild(cell->colourBallArmature, 100);
        CellArt::playArmature(cell->colourBallArmature, 0);
        if (sparksWhenOwn) {
            engine::Node* sparks = CellArt::particle("Plists/jichuxiaolizi.plist");
            sparks->setPosition({half, half});
            cell->addChild(sparks, 100);
        }
    }
    if (cell->birdSkeleton) cell->birdSkeleton->setVisible(false);
}

void PopCell::clearBubble() {
    waterNumber();
    if (isCleared) return;
    isCleared = true;
    endIdleEffects();
    scoreBurst();
    overlaysGo(this, false);

    char k = static_cast<char>(kind);
    float half = getContentSize().width / 2.f;
    // A bird whose kind holds a digit goes to the bird branch below, not here.
    if (isColourCode(k) && !isBird) {
        playSound("Sounds/jichuxiao.mp3");
        BubbleClear* board = AnimationPool::getInstance()->board;
        if (k == '1' && board && board->winDialog) ++board->winDialog->colourOneBurst;
        if (bodySprite) bodySprite->runAction(engine::ScaleBy::create(0.1f, 1.5f));
        // The body swells to 1.5 times its size for 0.1 s and is then swapped for the burst. The
        // removal timer below also starts now, so of its 2 s the burst gets 1.9 s.
        after(this, 0.1f, [this] {
            if (bodySprite) bodySprite->setVisible(false);
            plainBurst(this, true, true);
        });
        leaveAfter(this, 2.f, kPopTag);
    } else if (isBird) {
        // No swelling step here: the burst starts at once and the cell leaves after 1 s. With no
        // free burst, two particle nodes play instead.
        if (bodySprite) bodySprite->setVisible(false);
        if (birdSkeleton) birdSkeleton->setVisible(false);
        if (Animations* burst = AnimationPool::getInstance()->getFreeAnimations(GAME_EFF_BURST)) {
            burst->removeFromParent();
            burst->setPosition({half, half});
            addChild(burst, 100, kPopTag);
            hasBurstEffect = true;
            effectSlot = PopCell::poolSlotOf(burst);
            if (burst->burstArmature) burst->burstArmature->setVisible(true);
            burst->playAction();
        } else {
            burstStars = CellArt::particle("Animations/birdFly/xingxing.plist");
            burstTrail = CellArt::particle("Animations/birdFly/xiaoniaofeibaidian.plist");
            for (engine::Node* p : {burstStars, burstTrail}) p->setPosition({half, half});
            addChild(burstStars, 100);
            burstTrail->setScale(1.f);
            addChild(burstTrail, 101);
        }
        leaveAfter(this, 1.f, kPopTag);
    } else if (k == 'N') {
        if (bodySprite) bodySprite->setVisible(false);
        // Skip makes take return null when the pool has none free, and the particle node then
        // fills in.
        if (Animations* pop = CellEffects::take(this, GAME_EFF_TRANSPARENT, 100, kPopTag, WhenNoneFree::Skip, 100)) {
            pop->playAction();
        } else {
            engine::Node* pop2 = CellArt::particle("Plists/paopaozha.plist");
            pop2->setPosition({half, half});
            addChild(pop2, 100);
        }
        leaveAfter(this, 1.f, kPopTag);
    } else if (k == 'P' || k == 'b' || k == 'c' || k == 'w') {
        if (popWaiting) {
            popWaiting = false;
            CellEffects::release(this, kPopTag);
        }
        // Nothing is played for these kinds here, so the cell hides at once instead of waiting out
        // a burst.
        leaveNow(this);
    } else if (k == 'S') {
        // For 'S' this flag says that doSpider's effect is attached, so the release goes to 887
        // and not to the burst tag.
        if (hasBurstEffect) {
            hasBurstEffect = false;
            CellEffects::release(this, kSpiderTag);
        }
        leaveNow(this);
    } else if (k == 'Z') {
        if (bodySprite) bodySprite->setVisible(false);
        if (colourBallBack) colourBallBack->setVisible(false);
        if (colourBallArmature) {
            colourBallArmature->setVisible(true);
            CellArt::playArmature(colourBallArmature, 0);
        }
        // The armature is a picture of the cell, so it grows along with it during this second and
        // needs no release to the pool.
        runAction(engine::Sequence::create({engine::ScaleTo::create(1.f, 1.5f), engine::RemoveSelf::create()}));
    } else if (k == 's') {
        stoneBurst();
        // The shards are the cell's own child and go with it after 1 s.
        leaveAfter(this, 1.f, 0);
    } else {
        leaveNow(this);
    }
}

void PopCell::noVoiceClear() {
    waterNumber();
    if (isCleared) return;
    isCleared = true;
    endIdleEffects();
    overlaysGo(this, true);
    // Kind matters only for an idle effect here. A stone or a spider gets the same picture as a
    // colour bubble: the inner armature stays hidden, and a burst drawn by the cell itself has no
    // sparks.
    char k = static_cast<char>(kind);
    if (popWaiting && (k == 'P' || k == 'w' || k == 'b' || k == 'c')) {
        popWaiting = false;
        CellEffects::release(this, kPopTag);
    }
    if (doubleSprite) doubleSprite->setVisible(false);
    scoreBurst();
    if (bodySprite) bodySprite->runAction(engine::ScaleBy::create(0.1f, 1.5f));
    after(this, 0.1f, [this] {
        if (bodySprite) bodySprite->setVisible(false);
        plainBurst(this, false, false);
    });
    if (birdSkeleton) birdSkeleton->setVisible(false);
    leaveAfter(this, 2.f, kPopTag);
}
