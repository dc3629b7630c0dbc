#include <algorithm>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

// A bat holds its bubble up: when the bubble loses its hold, the bat
// carries it to a free slot beside a hanging bubble (one on screen if it
// can), else to the top row; with nowhere to go the bubble bursts. When the
// bubble bursts, the bat escapes off the screen.

void BubbleClear::doBat(PopCell* cell) {
    if (!cell || !cellLayer) return;
    emptySlot(cell);
    turnRunning = true;
    setOverTime(1.0f);

    std::vector<GridSlot> near, far, top;
    auto known = [&](const GridSlot& s) {
        return std::find(near.begin(), near.end(), s) != near.end() || std::find(far.begin(), far.end(), s) != far.end();
    };
    for (int r = 0; r < BubbleNode::kRows; ++r)
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            PopCell* h = cellLayer->grid[r][c];
            if (!h || h == cell || h->isCleared || h->targeted || h->inMatch || !h->hanging) continue;
            for (const GridSlot& s : GridGeometry::near6Vec(r, c)) {
                if (!s.isValid() || (s.row % 2 != 0 && s.col >= 11)) continue;
                if (cellLayer->cellAt(s.row, s.col) || known(s)) continue;
                (onScreen(h) ? near : far).push_back(s);
            }
        }
    for (int c = 0; c < BubbleNode::kCols; ++c)
        if (!cellLayer->cellAt(0, c)) top.push_back({0, c});
    std::vector<GridSlot>& from = !near.empty() ? near : !far.empty() ? far : top;
    if (from.empty()) {
        cell->clearBubble();
        return;
    }
    GridSlot to = from[static_cast<size_t>(engine::randomInt(0, static_cast<int>(from.size()) - 1))];
    cellLayer->setCell(to.row, to.col, cell);
    cell->row = to.row;
    cell->col = to.col;
    cell->setTag(to.row * 100 + to.col + 100000);
    // It hangs in its new slot: the rest of this check must not move it again.
    cell->hanging = true;
    cell->visited = true;
    cell->doBatFly();
    cell->stopAllActions();
    cell->stopRipple();
    engine::RefPtr<PopCell> hold(cell);
    cell->runAction(engine::Sequence::create({engine::MoveTo::create(0.8f, getPositionWithBubbleNode(to.row, to.col)),
                                              engine::CallFunc::create([this, hold] {
                                                  hold->endBatFly();
                                                  hold->doBatWait();
                                                  waterN();
                                              })}));
}

void PopCell::doBatFly() {
    batFlying = true;
    Animations* bat = attachedEffect(CellKit::kBatTag);
    if (!bat) {
        bat = CellEffects::take(this, GAME_EFF_BAT, 1000, CellKit::kBatTag, CellEffects::WhenNoneFree::MakeKept, 1000);
        batWaiting = bat != nullptr;
    }
    if (batSprite) batSprite->setVisible(false);
    if (bat) bat->playAction();
}

void PopCell::endBatFly() {
    CellEffects::release(this, CellKit::kBatTag);
    batWaiting = false;
    if (batSprite) batSprite->setVisible(true);
    batFlying = false;
}

void PopCell::doBatEscape() {
    BubbleClear* board = AnimationPool::getInstance()->board;
    setLocalZOrder(1000);
    Animations* bat = AnimationPool::getInstance()->getAnAnimations(GAME_EFF_BAT);
    if (!bat) return;
    bat->removeFromParent();
    engine::Vec2 centre{getContentSize().width / 2.f, getContentSize().height / 2.f};
    bat->setPosition(centre);
    addChild(bat, 1000, CellKit::kBatTag);
    CellArt::playArmature(bat->armature, 4);
    if (batSprite) batSprite->setVisible(false);

    GridGeometry g = GridGeometry::current();
    float layerY = board && board->cellLayer ? board->cellLayer->getPositionY() : 0.f;
    engine::Vec2 start = getPosition();  // the bat's start in the cell layer
    float endX = start.x <= g.W / 2.f ? g.W + 200.f : -200.f;
    float endY = static_cast<float>(engine::randomReal(100.0, g.H - 100.0));
    float side = endX > start.x ? 100.f : -100.f;
    float up = endY <= start.y + layerY ? 200.f : -200.f;
    // The flight is relative to where the bat starts, in the cell's space
    // (the cell does not turn or scale while its bat escapes).
    engine::Vec2 end{endX - start.x, endY - start.y};
    engine::BezierConfig path{{side, up}, {side, up}, end};
    engine::RefPtr<Animations> hold(bat);
    bat->runAction(engine::Sequence::create({engine::Spawn::create({engine::BezierBy::create(1.f, path), engine::ScaleTo::create(1.f, 2.5f)}),
                                             engine::CallFunc::create([hold] {
                                                 hold->setScale(1.f);
                                                 hold->setRotation(0.f);
                                                 hold->inUse = false;
                                                 hold->removeFromParent();
                                             })}));
}
