#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "level_ui/WinLayer.h"

// The board's calls into the special cells at the fixed points of a turn.
// The clouds, ice, chameleons and eggs next to a burst react here; the
// active specials, birds' flights, spirits, bats and turntables do the least
// the turn needs of them (lock, wait, leave the grid) until their own
// behaviour is built.

namespace {
bool soundOn() { return engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true); }

}  // namespace

// The active specials next to the landed shot (bomb, missile, vine,
// pinecone, spirit house, firecracker, radial rocket) are set off here, in
// the landing step's order, once they have their behaviour.
void BubbleClear::getMissilePlace(PopCell*) {}
void BubbleClear::findVine(engine::Vec2) {}
void BubbleClear::findBomb(engine::Vec2) {}
void BubbleClear::findPinecone(PopCell*) {}
void BubbleClear::findSpiritHouse(PopCell*) {}
void BubbleClear::findBaoZhu(PopCell*) {}
void BubbleClear::findRadical(PopCell*) {}
void BubbleClear::doTransparent(engine::Vec2, engine::Vec2) {}
void BubbleClear::turntableAction(PopCell*) {}
void BubbleClear::waterN() {}
void BubbleClear::colouredFruit() {}

// The boosters' blasts: until they reach around, the booster bursts alone.
void BubbleClear::doSuperBomb(PopCell* cell) {
    setOverTime(0.6f);
    clearedThisTurn = true;
    emptySlot(cell);
    cell->clearBubble();
}

void BubbleClear::doVine(PopCell* cell) {
    overTime += 0.48f;
    clearedThisTurn = true;
    emptySlot(cell);
    cell->clearBubble();
}

void BubbleClear::RemoveBirds(PopCell* cell) {
    if (!cell || cell->isCleared) return;
    if (winDialog) ++winDialog->birdsSaved;
    if (soundOn()) engine::AudioEngine::getInstance().playEffect("Sounds/saveBird.mp3");
}

// A released spirit with nowhere to fly bursts in place; that is all it
// does until spirits fly.
void BubbleClear::doSpirit(PopCell* cell) {
    if (!cell || cell->isCleared) return;
    cell->clearBubble();
}

// A bat that finds no free slot bursts with its cell; until bats search for
// slots, none is found.
void BubbleClear::doBat(PopCell* cell) {
    emptySlot(cell);
    turnRunning = true;
    setOverTime(1.0f);
    cell->clearBubble();
}

void BubbleClear::backingPropShowUI(bool) {
    if (!savedBubble) return;
    currentBubble = savedBubble;
    savedBubble = nullptr;
    currentBubble->setTag(200000);
    currentBubble->setVisible(true);
    replaceLineBall();
}
