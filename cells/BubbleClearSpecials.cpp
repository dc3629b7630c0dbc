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

engine::Vec2 slotOf(const PopCell* cell) { return {static_cast<float>(cell->row), static_cast<float>(cell->col)}; }
}  // namespace

void BubbleClear::findCloud(PopCell* cell) {
    if (!cell) return;
    for (PopCell* n : getNear6Pop(slotOf(cell)))
        if (n->hasCloud) doCloud(n);
}

void BubbleClear::doCloud(PopCell* cell) {
    cell->hasCloud = false;
    if (cell->cloudSprite) cell->removeCloud();
}

void BubbleClear::findIce(PopCell* cell) {
    if (!cell || !cellLayer) return;
    std::vector<PopCell*> around = getNear6Pop(slotOf(cell));
    if (cellLayer->presenceFlags[PRESENT_CHAMELEON] && cell->kind != 'Z') {
        for (PopCell* n : around) {
            if (n->kind != 'c' || n->hasIce) continue;
            setOverTime(0.7f);
            char colour = cell->matchColour == '?' ? static_cast<char>(cell->kind) : cell->matchColour;
            n->doChange(colour);
            changedCells.push_back(slotOf(n));
            colourChangePending = true;
        }
    }
    if (cellLayer->presenceFlags[PRESENT_ICE])
        for (PopCell* n : around)
            if (n->hasIce) doIce(n);
}

void BubbleClear::doIce(PopCell* cell) { cell->removeIce(); }

void BubbleClear::findEgg(PopCell* cell) {
    if (!cell || !cellLayer || !cellLayer->presenceFlags[PRESENT_EGG]) return;
    for (PopCell* n : getNear6Pop(slotOf(cell))) {
        if (n->kind != 'e' || n->hasIce || n->isCleared) continue;
        n->isCleared = true;
        setOverTime(0.8f);
        emptySlot(n);
        if (soundOn()) engine::AudioEngine::getInstance().playEffect("Sounds/egg.mp3");
        if (n->bodySprite) n->bodySprite->setVisible(false);
        n->runAction(engine::Sequence::create({engine::DelayTime::create(1.f), engine::RemoveSelf::create()}));
    }
}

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
