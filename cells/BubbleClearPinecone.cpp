/*
 * Turns a pinecone into a colour bubble and passes that colour to its neighbours with thrown
 * fruit. doPinecone starts the basket animation, changes the pinecone's own kind at once, then
 * locks each fitting neighbour with isCleared and starts its timers. takeColour completes a
 * neighbour's change and lifts its lock. The colour has to be a digit character from '1' up, since
 * animation numbers are worked out from it.
 */
#include <cmath>
#include <cstdio>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"

// The pinecone paints the two rings around it: it becomes a bubble of the
// colour itself and throws a fruit at every colour bubble around, which
// takes the colour when the fruit lands.

using CellKit::after;

namespace {

// The pattern must hold exactly one %c: "PopColor%c.png" with '3' gives PopColor3.png. A name over
// 31 characters would be cut to fit the buffer.
std::string frameOf(const char* pattern, char colour) {
    char frame[32];
    std::snprintf(frame, sizeof frame, pattern, colour);
    return frame;
}

}  // namespace

// The result is in degrees clockwise from straight up: (100, 100) gives 90 - 45 = 45, and (-100,
// 100) gives -90 + 45 = -45. Up to 5 sideways counts as vertical, which also avoids dividing by
// zero.
float BubbleClear::fruitAngle(float dx, float dy) {
    if (std::fabs(dx) <= 5.f) return dy > 0 ? 0.f : -180.f;
    double slope = std::atan(static_cast<double>(dy) / dx) * 180.0 / M_PI;
    return static_cast<float>(dx > 0 ? 90.0 - slope : -90.0 - slope);
}

void BubbleClear::doPinecone(PopCell* pine, char colour, bool burst) {
    if (!pine || pine->isCleared || !cellLayer) return;
    dropHeld = true;
    pine->isCleared = true;
    pine->doPineconeByAction(burst, colour);
    pine->kind = colour;
    pine->isColour = true;
    pine->isSpecial = false;
    if (pine->bodySprite) CellArt::setSpriteFrame(pine->bodySprite, frameOf("PopColor%c.png", colour));
    if (burst) {
        emptySlot(pine);
        // Has to follow doPineconeByAction, which makes the body sprite visible.
        if (pine->bodySprite) pine->bodySprite->setVisible(false);
        pine->isCleared = false;
        pine->clearBubble();
    }
    setOverTime(1.3f);
    engine::RefPtr<PopCell> hold(pine);
    after(this, 1.f, [this, hold] {
        // A pinecone that burst keeps its lock until it leaves.
        if (cellLayer->cellAt(hold->row, hold->col) == hold.get()) hold->isCleared = false;
    });

    engine::Vec2 from = pine->getPosition();
    for (const GridSlot& s : GridGeometry::near18Slots(pine->row, pine->col)) {
        PopCell* cell = cellLayer->cellAt(s.row, s.col);
        if (!cell || !cell->isColour || cell->isCleared || cell->inMatch || cell->hasIce) continue;
        // Stays locked until takeColour runs 1.1 s later; a path that skipped that call would
        // leave the bubble locked.
        cell->isCleared = true;
        engine::RefPtr<PopCell> aim(cell);
        after(this, 0.5f, [this, aim, from, colour] {
            PopCell* c = aim.get();
            Animations* fruit = AnimationPool::getInstance()->getAnAnimations(GAME_EFF_PINECONE_FRUIT);
            if (fruit) {
                fruit->removeFromParent();
                fruit->setPosition(from);
                cellLayer->addChild(fruit, 100000);
                // Fruit animations count from 0, so colour '3' plays number 2; the basket in
                // doPineconeByAction uses colour - '0' and plays 3.
                CellArt::playArmature(fruit->armature, colour - '1');
                engine::Vec2 to = c->getPosition();
                fruit->setRotation(fruitAngle(to.x - from.x, to.y - from.y));
                engine::RefPtr<Animations> f(fruit);
                fruit->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, to), engine::DelayTime::create(0.4f),
                                                           engine::CallFunc::create([f] {
                                                               f->inUse = false;
                                                               f->removeFromParent();
                                                           })}));
            }
            // 0.6 s is the fruit's 0.2 s flight plus its 0.4 s rest. The timer stands outside the
            // fruit test, so the bubble takes its colour and is unlocked even when the pool gives
            // no fruit.
            after(this, 0.6f, [aim, colour] { aim->takeColour(colour); });
        });
    }
}

void PopCell::takeColour(char colour) {
    kind = colour;
    isColour = true;
    hasDouble = false;
    if (doubleSprite) doubleSprite->setVisible(false);
    doubleLayer = '?';
    // With '?' here, findIce reads the bubble's colour from kind.
    matchColour = '?';
    if (bodySprite) {
        if (hasSpirit) {
            CellArt::setSpriteFrame(bodySprite, frameOf("JL_P%c.png", colour));
            removeChildByTag(778);
            spiritSprite = CellArt::frameSprite("JL_qiu.png");
            spiritSprite->setPosition({getContentSize().width / 2.f, getContentSize().height / 2.f});
            spiritSprite->setVisible(false);
            addChild(spiritSprite, 10, 778);
        } else {
            CellArt::setSpriteFrame(bodySprite, frameOf("PopColor%c.png", colour));
        }
        AnimationPool::sizeCircleTo(bodySprite);
    }
    isCleared = false;
}

void PopCell::doPineconeByAction(bool, char colour) {
    CellKit::playSound("Sounds/shucailan.mp3");
    if (!popWaiting) {
        CellEffects::take(this, GAME_EFF_PINECONE, 100, CellKit::kPopTag, CellEffects::WhenNoneFree::MakeKept, 111);
        popWaiting = true;
    }
    if (Animations* basket = attachedEffect(CellKit::kPopTag)) CellArt::playArmature(basket->armature, colour - '0');
    if (bodySprite) bodySprite->setVisible(true);
    // The basket's painting lasts a second; then the bubble shows its colour.
    after(this, 1.f, [this] {
        // If popWaiting was reset within that second, kPopTag may by now belong to another effect,
        // such as a blast, which must not be released from here.
        if (!popWaiting) return;
        CellEffects::release(this, CellKit::kPopTag);
        popWaiting = false;
        hasBurstEffect = false;
    });
}
