#include <cstdio>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "level_ui/WinLayer.h"

// A cell's burst and the obstacles a burst reaches. isCleared is the lock:
// a cell bursts, and scores, once. The burst pictures come with the effects;
// here a burst cell hides and leaves after its effect's time. It never
// leaves its parent at once: callers still read it after the burst.

namespace {

bool soundOn() { return engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true); }
void playSound(const char* path) {
    if (soundOn()) engine::AudioEngine::getInstance().playEffect(path);
}

/// Seconds a burst cell of this kind stays for its effect.
float burstStay(const PopCell& cell) {
    if (cell.isBird) return 1.f;
    switch (cell.kind) {
        case '1': case '2': case '3': case '4': case '5': case '6': return 2.f;
        case 'N': case 'Z': case 's': return 1.f;
        default: return 0.f;
    }
}

/// The score pop-up rises a little, shrinks and goes.
void popScore(engine::Node* label, int32_t points) {
    if (!label) return;
    CellArt::setLabelText(label, std::to_string(points));
    label->setVisible(true);
    label->runAction(engine::Spawn::create(
        {engine::MoveBy::create(0.9f, {0, 10}),
         engine::Sequence::create({engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.2f, 0.5f), engine::Hide::create()})}));
}

}  // namespace

void PopCell::clearBubble() {
    if (isCleared) return;
    isCleared = true;
    endIdleEffects();
    BubbleClear* board = AnimationPool::getInstance()->board;
    int32_t points = board ? board->burstPoints() : 10;
    popScore(scoreLabel, points);
    if (board) board->addScore(points);

    if (hasCloud) removeCloud();
    if (hasNail) removeNail();
    if (iceSprite) iceSprite->setVisible(false);
    hasIce = iceWaiting = false;
    if (hasSpirit) removeChildByTag(778);
    hasSpirit = spiritWaiting = false;
    if (doubleSprite) doubleSprite->setVisible(false);
    hasBat = batWaiting = false;
    radialWaiting = false;

    bool plainColour = isColourCode(static_cast<char>(kind)) && !isBird;
    if (plainColour) {
        playSound("Sounds/jichuxiao.mp3");
        if (kind == '1' && board && board->winDialog) ++board->winDialog->colourOneBurst;
    }
    if (bodySprite) bodySprite->setVisible(false);
    if (birdSkeleton) birdSkeleton->setVisible(false);
    if (kind == 's') stoneBurst();
    float stay = burstStay(*this);
    if (stay <= 0) setVisible(false);
    runAction(engine::Sequence::create({engine::DelayTime::create(stay), engine::RemoveSelf::create()}));
}

void PopCell::noVoiceClear() {
    if (isCleared) return;
    isCleared = true;
    endIdleEffects();
    BubbleClear* board = AnimationPool::getInstance()->board;
    int32_t points = board ? board->burstPoints() : 10;
    popScore(scoreLabel, points);
    if (board) board->addScore(points);
    if (hasCloud) removeCloud();
    hasNail = hasIce = hasSpirit = hasBat = false;
    if (doubleSprite) doubleSprite->setVisible(false);
    if (bodySprite) bodySprite->setVisible(false);
    if (birdSkeleton) birdSkeleton->setVisible(false);
    runAction(engine::Sequence::create({engine::DelayTime::create(2.f), engine::RemoveSelf::create()}));
}

void PopCell::radialTurn() {
    // Right, left, up-left, up-right, and round again.
    switch (kind) {
        case '7': kind = 'a'; break;
        case 'a': kind = '9'; break;
        case '9': kind = '8'; break;
        case '8': kind = '7'; break;
        default: return;
    }
    float angle = kind == '7' ? 90.f : kind == 'a' ? -90.f : kind == '9' ? -30.f : 30.f;
    if (bodySprite) bodySprite->setRotation(angle);
}
