#include <cmath>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/TimedCalls.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"

// The missile flies down its line to the grid's edge and takes every cell
// on it, one slot every 0.05 s. Each cell is locked (isCleared) from the
// moment the missile's path is known until its turn comes, so nothing else
// bursts it meanwhile.
//
// The missiles drawn without a direction ('I', 'J', 'i', 'j') have no line:
// they light up, fly straight up for the shortest flight and leave the
// scene, hitting nothing.

namespace {

constexpr float kStep = 0.05f;          // seconds per slot of the line
constexpr float kCellsPerSecond = 20.f;  // the missile's speed in cell widths

/// The line a missile kind clears ('L', 'R', up-left 'U', up-right 'V'; 0 for none).
char lineOf(char kind) {
    switch (kind) {
        case 'G': return 'L';
        case 'g': return 'R';
        case 'H': return 'U';
        case 'h': return 'V';
        default: return 0;
    }
}

engine::Vec2 flightDirection(char line) {
    const float up = static_cast<float>(std::sqrt(3.0) / 2.0);
    switch (line) {
        case 'L': return {-1, 0};
        case 'R': return {1, 0};
        case 'U': return {-0.5f, up};
        case 'V': return {0.5f, up};
        default: return {0, 1};
    }
}

}  // namespace

void BubbleClear::doMissile(PopCell* missile) {
    if (!missile || missile->isCleared || !cellLayer) return;
    missile->isCleared = true;
    CellKit::playSound("Sounds/missile.mp3");
    setOverTime(0.1f);
    clearedThisTurn = true;
    if (missile->flameParticle) missile->flameParticle->setVisible(true);
    if (missile->missileShell) missile->missileShell->setVisible(false);
    missile->setScale(missile->getScale() * 1.2f);
    if (missile->hasBat) {
        CellEffects::release(missile, CellKit::kBatTag);
        missile->batWaiting = false;
        missile->hasBat = false;
        missile->doBatEscape();
    }
    missile->stopAllActions();
    missile->stopRipple();
    missile->setPosition(getPositionWithBubbleNode(missile->row, missile->col));

    char line = lineOf(static_cast<char>(missile->kind));
    std::vector<GridSlot> slots = line ? lineSlots(missile->row, missile->col, line) : std::vector<GridSlot>{};
    Reach rule = (line == 'L' || line == 'R') ? Reach::MissileRow : Reach::MissileDiagonal;
    float t = kStep * static_cast<float>(slots.size());
    float d = 0;
    TimedCalls* hits = TimedCalls::create();
    for (const GridSlot& s : slots) {
        PopCell* cell = cellLayer->cellAt(s.row, s.col);
        // Empty slots and obstacles do not stop it; a cell being cleared
        // by something else is left to it.
        if (!cell || cell->isCleared) continue;
        cell->isCleared = true;
        engine::RefPtr<PopCell> hold(cell);
        hits->add(d, [this, hold, rule] {
            PopCell* c = hold.get();
            emptySlot(c);
            c->isCleared = false;
            if (setsOff(rule, c)) doAction(c);
            else c->clearBubble();
        });
        d += kStep;
    }
    if (!hits->empty()) runAction(hits);

    setOverTime(t + 0.1f);
    float flight = t + kStep;
    engine::Vec2 travel = flightDirection(line) * (kCellsPerSecond * geometry().D() * flight);
    missile->runAction(engine::Sequence::create({engine::MoveBy::create(flight, travel), engine::RemoveSelf::create()}));
    emptySlot(missile);
}
