/*
 * Turns a hit spirit cell into a delayed strike on another bubble. doSpirit locks the cell with
 * isCleared, strips what is attached to it and takes it out of the grid, then schedules the drop
 * and the flight. spiritFlight picks the target, gathers its group and moves the cell there; the
 * callback on arrival bursts the target and then the spirit's own cell. The cell is outside the
 * grid all this time, so the callbacks hold references to keep it alive.
 */
#include <cmath>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

// A spirit's bubble does not burst where it is hit: the spirit leaves the
// grid, waits a moment, picks a bubble (on screen first) and flies to it
// along a curve; its arrival bursts the target's group as a match would.

using CellKit::after;

void BubbleClear::doSpirit(PopCell* cell) {
    if (!cell || cell->isCleared || !cellLayer) return;
    // The lock stays on through the wait and the flight, so a second hit returns at the guard
    // above. It is taken off just before the cell's own clearBubble.
    cell->isCleared = true;
    CellKit::playSound("Sounds/spirit.mp3");
    cell->setLocalZOrder(100);
    if (cell->hasNail) cell->removeNail();
    if (cell->hasCloud) cell->removeCloud();
    if (cell->hasIce) {
        CellEffects::release(cell, CellKit::kIceTag);
        if (cell->iceSprite) cell->iceSprite->setVisible(false);
        cell->hasIce = cell->iceWaiting = false;
    }
    if (cell->hasBat) {
        // The bat stays behind without a flight of its own.
        cell->hasBat = false;
        if (cell->batSprite) cell->batSprite->setVisible(false);
        CellEffects::release(cell, CellKit::kBatTag);
        cell->batWaiting = false;
    }
    emptySlot(cell);

    // The cell is already locked and out of its slot, so this search can't count it. With no other
    // free cell on the grid there is nothing to fly to, and it bursts here at once.
    bool anyLeft = false;
    for (auto& row : cellLayer->grid)
        for (PopCell* c : row)
            if (c && !c->isCleared) anyLeft = true;
    if (!anyLeft) {
        cell->isCleared = false;
        cell->clearBubble();
        return;
    }
    setOverTime(1.1f);
    if (!cell->attachedEffect(CellKit::kSpiritTag)) cell->doSpiritWait();
    Animations* spirit = cell->attachedEffect(CellKit::kSpiritTag);
    if (spirit) spirit->playAction();
    if (cell->bodySprite) cell->bodySprite->setVisible(false);
    engine::RefPtr<PopCell> hold(cell);
    // The drop comes at 0.4 s and the flight at 1 s, so the target is chosen from the grid as it
    // stands after the drop check, not as it was at the hit.
    after(this, 0.4f, [this, hold] {
        if (!dropHeld) findBubbleToDrop();
        if (Animations* s = hold->attachedEffect(CellKit::kSpiritTag)) s->playFly();
    });
    after(this, 1.f, [this, hold] { spiritFlight(hold.get()); });
}

void BubbleClear::spiritFlight(PopCell* cell) {
    if (!cellLayer) return;
    std::vector<PopCell*> onScreenList, all;
    for (auto& row : cellLayer->grid)
        for (PopCell* c : row) {
            // A cell that another spirit has marked as targeted, or that is already in a match, is
            // passed over, so two spirits don't choose the same one.
            if (!c || c->isCleared || c->targeted || c->inMatch) continue;
            all.push_back(c);
            if (onScreen(c)) onScreenList.push_back(c);
        }
    std::vector<PopCell*>& pickFrom = onScreenList.empty() ? all : onScreenList;
    if (pickFrom.empty()) {
        cell->isCleared = false;
        cell->clearBubble();
        return;
    }
    PopCell* target = pickFrom[static_cast<size_t>(engine::randomInt(0, static_cast<int>(pickFrom.size()) - 1))];
    clearVisited();
    if (target->hasDouble) {
        target->hasDouble = false;
        if (target->doubleSprite) target->doubleSprite->setVisible(false);
    }
    matchBubbleToClear(target);
    emptySlot(target);
    target->targeted = true;

    engine::Vec2 from = cell->getPosition(), to = target->getPosition();
    float d = getdistanceWithPosition(from, to);
    // The allowance is 0.4 s longer than the flight: for d = 600 it is 1.1 s against a flight of
    // 0.7 s.
    setOverTime(d / 1000.f + 0.5f);
    engine::Vec2 m = (from + to) * 0.5f;
    float x = static_cast<float>(engine::randomReal(m.x - 50.0, m.x + 50.0));
    // The control point lies within 50 of the midpoint in x, and its height follows from that: an
    // offset of 0 gives about 15.8, an offset of 50 about 47.4. Past an offset of about 15.8 the
    // difference turns negative, and fabs keeps the root real.
    float bend = std::sqrt(std::fabs(250.f - (x - m.x) * (x - m.x)));
    float y = engine::randomInt(0, 1) == 0 ? m.y - bend : m.y + bend;
    engine::Vec2 control{x, y};
    engine::RefPtr<PopCell> self(cell), aim(target);
    cell->runAction(engine::Sequence::create(
        {engine::BezierTo::create(d / 1000.f + 0.1f, {control, control, to}), engine::CallFunc::create([this, self, aim] {
             PopCell* spiritCell = self.get();
             PopCell* t = aim.get();
             // Colours and birds burst with their group, a special is set off instead, and
             // anything else bursts alone.
             if (t->isColour || t->isBird) {
                 doShootShakeAction(t);
                 clearBubbles(t);
             } else if (t->isSpecial) {
                 doAction(t);
             } else {
                 t->clearBubble();
             }
             spiritCell->isCleared = false;
             spiritCell->clearBubble();
         })}));
}
