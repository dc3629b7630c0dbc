/*
 * Sets off both bombs, each in two halves: the board's method frees the slot and deals with the
 * neighbours, while the bubble's method plays the sound, score and blast and later takes the
 * bubble off the scene. Neighbours are sorted in two: those that setsOff accepts go through
 * doAction, the plain ones to freeOrBurst. isCleared is the lock both halves share, and a plain
 * neighbour that already has it set is left alone.
 */
#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"

// The bomb (one ring) and the bomb booster's super bomb (two rings). A lit
// bomb holds isCleared from the moment it is set off, so a second trigger
// while it swells does nothing; the lock is let go only for the instant its
// own burst takes it again.

using CellKit::after;
using CellKit::playSound;

namespace {

// Empty slots are skipped. The result is a separate list, so a caller can empty slots while
// walking it.
std::vector<PopCell*> cellsAt(const BubbleNode* layer, const SlotList& slots) {
    std::vector<PopCell*> out;
    for (const GridSlot& s : slots)
        if (PopCell* c = layer->cellAt(s.row, s.col)) out.push_back(c);
    return out;
}

}  // namespace

void BubbleClear::doBomb(PopCell* bomb) {
    if (!bomb || bomb->isCleared || !cellLayer) return;
    bomb->isCleared = true;
    setOverTime(0.2f);
    doLayerShake();
    clearedThisTurn = true;
    emptySlot(bomb);
    int row = bomb->row, col = bomb->col;
    engine::RefPtr<PopCell> hold(bomb);
    bomb->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.5f), engine::CallFunc::create([this, hold, row, col] {
        PopCell* b = hold.get();
        b->setColor(engine::Color3B(100, 0, 0));
        if (b->bodySprite) b->bodySprite->setColor(engine::Color3B(100, 0, 0));
        b->isCleared = false;
        b->doBomb();
        // The neighbours are read only now, after the 0.1 s swell, so a bubble that left its slot
        // meanwhile is not hit.
        std::vector<PopCell*> setOff, plain;
        for (PopCell* n : cellsAt(cellLayer, GridGeometry::near6Slots(row, col)))
            (setsOff(Reach::Bomb, n) ? setOff : plain).push_back(n);
        for (PopCell* n : setOff) doAction(n);
        for (PopCell* n : plain) {
            // One of the specials just set off may have claimed this bubble already.
            if (n->isCleared) continue;
            freeOrBurst(n, true);
            emptySlot(n);
        }
        // The steps add up to zero (2 - 4 + 2), so the board ends where it began.
        runAction(engine::Sequence::create(
            {engine::MoveBy::create(0.05f, {0, 2}), engine::MoveBy::create(0.05f, {0, -4}), engine::MoveBy::create(0.05f, {0, 2})}));
    })}));
}

void PopCell::doBomb() {
    if (isCleared) return;
    isCleared = true;
    playSound("Sounds/bomb1.mp3");
    scoreBurst();
    if (bodySprite) bodySprite->setVisible(false);
    if (Animations* blast = CellEffects::take(this, GAME_EFF_BOMB, 100, CellKit::kPopTag, CellEffects::WhenNoneFree::MakeOnce, 111)) {
        hasBurstEffect = true;
        effectSlot = poolSlotOf(blast);
        blast->playAction();
    }
    if (hasBat) {
        // The waiting bat goes first, because doBatEscape attaches a fresh one under the same tag.
        CellEffects::release(this, CellKit::kBatTag);
        batWaiting = false;
        hasBat = false;
        doBatEscape();
    }
    after(this, 1.f, [this] {
        CellEffects::release(this, CellKit::kPopTag);
        hasBurstEffect = false;
        removeFromParent();
    });
}

void BubbleClear::doSuperBomb(PopCell* bomb) {
    if (!bomb || bomb->isCleared || !cellLayer) return;
    setOverTime(0.6f);
    clearedThisTurn = true;
    emptySlot(bomb);
    int row = bomb->row, col = bomb->col;
    bomb->doSuperBomb();
    after(this, 0.1f, [this, row, col] {
        std::vector<PopCell*> setOff, plain;
        for (PopCell* n : cellsAt(cellLayer, GridGeometry::near18Slots(row, col)))
            (setsOff(Reach::SuperBomb, n) ? setOff : plain).push_back(n);
        for (PopCell* n : setOff) {
            // Specials are not locked while they shrink, since handlers such as doBomb and
            // doMissile return at once on a bubble whose isCleared is set. Their shrink takes 0.3
            // s against 0.1 s for plain bubbles, so here the plain ones go first.
            emptySlot(n);
            engine::RefPtr<PopCell> hold(n);
            n->runAction(engine::Sequence::create({engine::EaseSineOut::create(engine::ScaleTo::create(0.3f, 0.5f)),
                                                   engine::CallFunc::create([this, hold] { doAction(hold.get()); }),
                                                   engine::ScaleTo::create(0.f, 1.f)}));
        }
        for (PopCell* n : plain) {
            // Something else is clearing it already.
            if (n->isCleared) continue;
            n->isCleared = true;
            engine::RefPtr<PopCell> hold(n);
            n->runAction(engine::Sequence::create({engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 0.5f)),
                                                   engine::CallFunc::create([this, hold] {
                                                       PopCell* c = hold.get();
                                                       doLayerShake();
                                                       // The body is hidden before the scale goes back to
                                                       // 1, so no jump in size shows, and what is hung on
                                                       // the cell from here on is not drawn at half size.
                                                       if (c->bodySprite) c->bodySprite->setVisible(false);
                                                       c->setScale(1.f);
                                                       emptySlot(c);
                                                       c->isCleared = false;
                                                       freeOrBurst(c, false);
                                                   })}));
        }
    });
}

// Does not test isCleared itself: the caller must, as BubbleClear::doSuperBomb does.
void PopCell::doSuperBomb() {
    waterNumber();
    isCleared = true;
    playSound("Sounds/bomb4.mp3");
    if (bombBack) bombBack->setVisible(false);
    scoreBurst();
    if (bodySprite) bodySprite->setVisible(false);
    if (Animations* blast = CellEffects::take(this, GAME_EFF_SUPER_BOMB, 100, CellKit::kPopTag, CellEffects::WhenNoneFree::Skip, 100)) {
        hasBurstEffect = true;
        effectSlot = poolSlotOf(blast);
        blast->playAction();
    } else {
        // With no pooled blast to be had, the cell builds its own armature, which simply goes when
        // the cell is removed half a second later.
        engine::Node* own = CellArt::armature("baozhateixiao04");
        own->setPosition({getContentSize().width / 2.f, getContentSize().height / 2.f});
        addChild(own, 111);
        CellArt::playArmature(own, 0);
    }
    after(this, 0.5f, [this] {
        CellEffects::release(this, CellKit::kPopTag);
        hasBurstEffect = false;
        removeFromParent();
    });
}
