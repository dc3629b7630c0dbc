#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"

// The idle effects of the obstacle and special cells. The board starts and
// stops them by visibility (and from its idle timer); each flag says the
// effect is attached, so starting twice or stopping an idle cell is harmless.
// The short idles (ice, egg) are only shown when a pooled effect is free: a
// busy level shows fewer of them rather than making new ones. The lasting
// idles make their own effect when none is free and keep it in the pool.

namespace {

using CellEffects::WhenNoneFree;

constexpr int kPopTag = 888;
constexpr int kNailTag = 889;
constexpr int kIceTag = 890;
constexpr int kEggTag = 891;
constexpr int kRadialTag = 892;
constexpr int kBatTag = 893;
constexpr int kSpiritTag = 894;

void show(engine::Node* picture, bool visible) {
    if (picture) picture->setVisible(visible);
}

GAME_EFF_TYPE popWaitType(char kind) {
    switch (kind) {
        case 'P': return GAME_EFF_PINECONE;
        case 'b': return GAME_EFF_FIRECRACKER;
        case 'c': return GAME_EFF_CHAMELEON;
        default: return GAME_EFF_SPIRIT_HOUSE;
    }
}

}  // namespace

void PopCell::doIceWait() {
    if (iceBreaking || iceWaiting) return;
    Animations* shimmer = CellEffects::take(this, GAME_EFF_ICE, 200, kIceTag, WhenNoneFree::Skip, 200);
    if (!shimmer) return;
    iceWaiting = true;
    shimmer->playWait();
    show(iceSprite, false);
    if (!iceWaitTimer_) {
        iceWaitTimer_ = engine::Sequence::create({engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
            // Ice that broke meanwhile has its own effect under the tag now.
            if (iceBreaking || !iceWaiting) return;
            CellEffects::release(this, kIceTag);
            show(iceSprite, true);
            iceWaiting = false;
        })});
    }
    // Restarted from its beginning if it still ran.
    stopAction(iceWaitTimer_.get());
    runAction(iceWaitTimer_.get());
}

void PopCell::doDanWait() {
    if (eggWaiting) return;
    Animations* wobble = CellEffects::take(this, GAME_EFF_EGG, 100, kEggTag, WhenNoneFree::Skip, 100);
    if (!wobble) return;
    eggWaiting = true;
    wobble->playWait();
    show(bodySprite, false);
    if (!eggWaitTimer_) {
        eggWaitTimer_ = engine::Sequence::create({engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
            // A broken egg plays its hatching on the same effect and goes.
            if (isCleared) return;
            CellEffects::release(this, kEggTag);
            show(bodySprite, true);
            eggWaiting = false;
        })});
    }
    stopAction(eggWaitTimer_.get());
    runAction(eggWaitTimer_.get());
}

void PopCell::doNailWait() {
    if (nailWaiting) return;
    Animations* web = CellEffects::take(this, GAME_EFF_NAIL, 1000, kNailTag, WhenNoneFree::MakeKept, 1000);
    if (!web) return;
    nailWaiting = true;
    web->playWait();
    show(nailSprite, false);
}

void PopCell::hideNailWait() {
    if (!nailWaiting) return;
    CellEffects::release(this, kNailTag);
    show(nailSprite, true);
    nailWaiting = false;
}

void PopCell::doSpiritWait() {
    if (spiritWaiting || getChildByTag(kSpiritTag)) return;
    Animations* spirit = CellEffects::take(this, GAME_EFF_SPIRIT, 100, kSpiritTag, WhenNoneFree::MakeKept, 111);
    if (!spirit) return;
    spiritWaiting = true;
    spirit->playWait();
    show(spiritSprite, false);
}

void PopCell::hideSpiritWait() {
    if (!spiritWaiting) return;
    CellEffects::release(this, kSpiritTag);
    show(spiritSprite, true);
    spiritWaiting = false;
}

void PopCell::doPopWait() {
    if (popWaiting) return;
    char k = static_cast<char>(kind);
    Animations* idle = CellEffects::take(this, popWaitType(k), 10, kPopTag, WhenNoneFree::MakeKept, 10);
    if (!idle) return;
    popWaiting = true;
    idle->playWait();
    // The chameleon's effect plays over its body.
    if (k != 'c') show(bodySprite, false);
}

void PopCell::hidePopWait() {
    if (!popWaiting) return;
    CellEffects::release(this, kPopTag);
    show(bodySprite, true);
    popWaiting = false;
}

void PopCell::doRadialWait() {
    if (radialWaiting) return;
    Animations* rocket = CellEffects::take(this, GAME_EFF_RADIAL, 100, kRadialTag, WhenNoneFree::MakeKept, 111);
    if (!rocket) return;
    radialWaiting = true;
    rocket->playWait();
    show(bodySprite, false);
}

void PopCell::hideRadialWait() {
    if (!radialWaiting) return;
    CellEffects::release(this, kRadialTag);
    show(bodySprite, true);
    radialWaiting = false;
}

void PopCell::doBatWait() {
    if (batWaiting || batFlying || !hasBat) return;
    Animations* bat = CellEffects::take(this, GAME_EFF_BAT, 1000, kBatTag, WhenNoneFree::MakeKept, 1000);
    if (!bat) return;
    batWaiting = true;
    bat->playWait();
    show(batSprite, false);
}

void PopCell::hideBatWait() {
    if (!batWaiting) return;
    CellEffects::release(this, kBatTag);
    show(batSprite, true);
    batWaiting = false;
}

void PopCell::endIdleEffects() {
    // The pictures stay as they are: the burst hides what it hides.
    auto end = [this](bool& flag, int tag) {
        if (!flag) return;
        CellEffects::release(this, tag);
        flag = false;
    };
    end(popWaiting, kPopTag);
    end(radialWaiting, kRadialTag);
    end(spiritWaiting, kSpiritTag);
    end(batWaiting, kBatTag);
    if (!iceBreaking) end(iceWaiting, kIceTag);
    end(eggWaiting, kEggTag);
}
