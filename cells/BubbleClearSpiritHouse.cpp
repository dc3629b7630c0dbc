/*
 * Locks every free bubble of one colour on screen and sends a pooled spirit effect to each. A
 * spirit's whole course is one action sequence: gather, figure of eight, dive, arrival picture,
 * then a callback that looks at the grid again, bursts the bubble and gives the effect back to the
 * pool. The lock set at launch keeps the bubble for its spirit, and the callback must lift it
 * before the burst. The house itself goes on its own timer, while spirits may still be flying.
 */
#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

// The spirit house sends one spirit to every bubble of the colour on
// screen: each gathers by the house, flies a figure of eight and dives onto
// its bubble, which bursts as the spirit arrives.

using CellKit::after;

// Four curved legs of 0.3 s, 1.2 s in all: up to p + (0, r), back to p, down to p - (0, r), back
// to p. The scale is 0.8 at both far ends and 1.1 at the crossing, and finishes at 1.0. The caller
// casts the result to a FiniteTimeAction to put it in a sequence, so it must stay an action with
// an end.
engine::Action* BubbleClear::bezier8Moving(engine::Vec2 p) {
    float r = static_cast<float>(engine::randomReal(30.0, 80.0));
    auto leg = [](engine::Vec2 via, engine::Vec2 to, float scale) {
        return engine::Spawn::create({engine::BezierTo::create(0.3f, {via, via, to}), engine::ScaleTo::create(0.3f, scale)});
    };
    return engine::Sequence::create({leg(p + engine::Vec2(-r, r), p + engine::Vec2(0, r), 0.8f), leg(p + engine::Vec2(r, -r), p, 1.1f),
                                     leg(p + engine::Vec2(-r, -r), p + engine::Vec2(0, -r), 0.8f),
                                     leg(p + engine::Vec2(r / 2.f, r / 2.f), p, 1.0f)});
}

void BubbleClear::doSpiritHouse(PopCell* house, char colour) {
    if (!house || house->isCleared || !cellLayer) return;
    clearedThisTurn = true;
    house->isCleared = true;
    house->doSpiritHouse();
    emptySlot(house);
    // The slowest spirit needs 0.5 + 1.2 + 0.3 + 0.1 = 2.1 s to its burst, which fits inside this
    // time.
    setOverTime(2.6f);

    engine::Vec2 home = house->getPosition();
    for (int r = 0; r < BubbleNode::kRows; ++r)
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            PopCell* cell = cellLayer->grid[r][c];
            if (!cell || cell->kind != colour || cell->isCleared || cell->inMatch || !onScreen(cell)) continue;
            cell->isCleared = true;
            Animations* spirit = AnimationPool::getInstance()->getAnAnimations(GAME_EFF_HOUSE_SPIRIT);
            if (!spirit) continue;
            spirit->removeFromParent();
            // The animation index comes from the colour's character: '3' gives 2 here, and the
            // arrival picture's colour - '+' gives 8, six further on.
            CellArt::playArmature(spirit->armature, colour - '1');
            spirit->setPosition(home);
            spirit->targetPosition = cell->getPosition();
            // Slot and position are both taken at launch: the dive goes to this position even if
            // the bubble moves, and the callback uses the slot to see what is there by then.
            spirit->targetSlot[0] = static_cast<float>(r);
            spirit->targetSlot[1] = static_cast<float>(c);
            cellLayer->addChild(spirit, 10000);

            engine::Vec2 gather = home + engine::Vec2(static_cast<float>(engine::randomInt(-50, 50)), static_cast<float>(engine::randomInt(-50, 50)));
            float first = static_cast<float>(engine::randomReal(0.1, 0.5));
            engine::RefPtr<Animations> hold(spirit);
            engine::RefPtr<PopCell> aim(cell);
            auto* eight = static_cast<engine::FiniteTimeAction*>(bezier8Moving(gather));
            spirit->runAction(engine::Sequence::create(
                {engine::MoveTo::create(first, gather), eight, engine::MoveTo::create(0.3f, spirit->targetPosition),
                 engine::CallFunc::create([hold, colour] { CellArt::playArmature(hold->armature, colour - '+'); }),
                 engine::DelayTime::create(0.1f), engine::CallFunc::create([this, hold, aim] {
                     int row = static_cast<int>(hold->targetSlot[0]), col = static_cast<int>(hold->targetSlot[1]);
                     PopCell* there = cellLayer->cellAt(row, col);
                     PopCell* locked = aim.get();
                     // A locked cell that is no longer in the slot it names has left the grid,
                     // which tells a fallen bubble from one that was moved to another slot.
                     bool fell = cellLayer->cellAt(locked->row, locked->col) != locked;
                     if (!there && fell && locked->isCleared) {
                         // It lost its hold while the spirit flew; its fall
                         // left it to the spirit, which bursts it where it is.
                         there = locked;
                     }
                     // The slot holds the bubble this spirit locked, unless a
                     // bat carried another one there: that one keeps its own fate.
                     if (there && (there == locked || !there->isCleared)) {
                         // freeOrBurst returns at once on a locked cell, so the lock has to come
                         // off first. The slot is emptied before the burst.
                         emptySlot(there);
                         there->isCleared = false;
                         freeOrBurst(there, false);
                     }
                     // The effect goes back to the pool for the next user; hold keeps it alive
                     // through its removal from the layer.
                     hold->inUse = false;
                     hold->removeFromParent();
                 })}));
        }

    engine::RefPtr<PopCell> self(house);
    // The house is unlocked just before its clear, as its bubbles are. The reference keeps it
    // alive for this second, since its slot is already empty.
    after(this, 1.f, [self] {
        self->isCleared = false;
        self->noVoiceClear();
        self->setVisible(false);
    });
}

void PopCell::doSpiritHouse() {
    CellKit::playSound("Sounds/spiritHouse.mp3");
    // popWaiting marks that the house effect is already attached, so a second one is not taken;
    // the action then plays on whichever is there.
    if (!popWaiting) {
        CellEffects::take(this, GAME_EFF_SPIRIT_HOUSE, 100, CellKit::kPopTag, CellEffects::WhenNoneFree::MakeKept, 111);
        popWaiting = true;
    }
    if (Animations* house = attachedEffect(CellKit::kPopTag)) house->playAction();
}
