/*
 * Plays the whole burst of a bomb cell from one call: the isCleared lock is taken first, then idle
 * effects are given back, the points go to the label and the board, the blast is attached, and a
 * one-second action finally removes the cell.
 */
#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"

// A bomb bubble's own burst: it scores once, blows with a pooled blast and
// leaves after the blast.

namespace {
constexpr int kPopTag = 888;
constexpr int kBatTag = 893;
}  // namespace

void PopCell::doBomb() {
    if (isCleared) return;
    isCleared = true;
    // Must come before the blast is taken: an idle effect may still sit under 888, the same tag
    // the blast gets.
    endIdleEffects();
    if (engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true))
        engine::AudioEngine::getInstance().playEffect("Sounds/bomb1.mp3");
    BubbleClear* board = AnimationPool::getInstance()->board;
    int32_t points = board ? board->burstPoints() : 10;
    CellEffects::popScore(scoreLabel, points);
    if (board) board->addScore(points);
    if (bodySprite) bodySprite->setVisible(false);

    AnimationPool* pool = AnimationPool::getInstance();
    if (Animations* blast = CellEffects::take(this, GAME_EFF_BOMB, 100, kPopTag, CellEffects::WhenNoneFree::MakeOnce, 111)) {
        hasBurstEffect = true;
        for (size_t i = 0; i < pool->effects.size(); ++i)
            if (pool->effects[i] == blast) effectSlot = static_cast<int32_t>(i);
        blast->playAction();
    }
    if (hasBat) {
        // The bat flies off with the blast.
        CellEffects::release(this, kBatTag);
        batWaiting = hasBat = false;
        if (batSprite) batSprite->setVisible(false);
    }
    // The release precedes RemoveSelf, so the blast is handed back while it can still be found
    // under the cell.
    runAction(engine::Sequence::create({engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
        CellEffects::release(this, kPopTag);
    }), engine::RemoveSelf::create()}));
}
