#include <cstring>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"

// The bomb bubble: a shot beside it sets it off, ice or not, and it bursts
// its six neighbours, setting off the specials among them. The dispatch of
// the other specials grows with them.

namespace {

constexpr int kIceTag = 890;

engine::Vec2 slotOf(const PopCell* cell) { return {static_cast<float>(cell->row), static_cast<float>(cell->col)}; }

/// Whether a bomb's blast sets the cell off rather than bursting it.
bool setOffByBlast(const PopCell* cell) {
    if (cell->isCleared || cell->inMatch) return false;
    return cell->isSpecial || (cell->kind != '\0' && std::strchr("KGHghPTZ", cell->kind) != nullptr);
}

void shake(engine::Node* node, std::initializer_list<engine::Vec2> moves) {
    if (!node) return;
    std::vector<engine::FiniteTimeAction*> steps;
    for (engine::Vec2 m : moves) steps.push_back(engine::MoveBy::create(0.05f, m));
    node->runAction(engine::Sequence::create(steps));
}

}  // namespace

void BubbleClear::findBomb(engine::Vec2 slot) {
    if (!cellLayer) return;
    int r = static_cast<int>(slot.x), c = static_cast<int>(slot.y);
    if (PopCell* here = cellLayer->cellAt(r, c); here && here->kind == 'K') doAction(here);
    for (PopCell* n : getNear6Pop(slot))
        if (n->kind == 'K') doBomb(n);
}

void BubbleClear::doAction(PopCell* cell) {
    if (!cell) return;
    if (cell->hasIce) {
        // Set off through its ice: the ice simply goes.
        CellEffects::release(cell, kIceTag);
        cell->iceWaiting = false;
        if (cell->iceSprite) cell->iceSprite->setVisible(false);
        cell->hasIce = false;
    }
    if (cell->kind == 'K') doBomb(cell);
}

void BubbleClear::doBomb(PopCell* bomb) {
    if (!bomb || bomb->isCleared) return;
    setOverTime(0.2f);
    shake(AnimationPool::getInstance()->host, {{0, 4}, {0, -8}, {4, 4}, {-4, 0}});
    clearedThisTurn = true;
    emptySlot(bomb);
    engine::RefPtr<PopCell> hold(bomb);
    bomb->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.5f), engine::CallFunc::create([this, hold] {
        PopCell* b = hold.get();
        b->setColor(engine::Color3B(100, 0, 0));
        b->doBomb();
        std::vector<PopCell*> setOff, plain;
        for (PopCell* n : getNear6Pop(slotOf(b))) (setOffByBlast(n) ? setOff : plain).push_back(n);
        for (PopCell* n : setOff) doAction(n);
        for (PopCell* n : plain) {
            if (n->isCleared) continue;
            if (n->hasSpirit) {
                doSpirit(n);
            } else {
                if (n->isBird) RemoveBirds(n);
                n->noVoiceClear();
            }
            emptySlot(n);
        }
        shake(this, {{0, 2}, {0, -4}, {0, 2}});
    })}));
}
