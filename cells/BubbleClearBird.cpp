#include <algorithm>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "level_ui/WinLayer.h"

// A freed bird leaves its bubble and flies off the screen in its colour;
// the caller bursts the bubble. The goal count follows from the birds left
// on the board at the end of the turn.

void BubbleClear::RemoveBirds(PopCell* cell) {
    if (!cell || cell->isCleared) return;
    if (winDialog) ++winDialog->birdsSaved;
    int r = engine::randomInt(0, 1);
    CellKit::playSound(r == 0 ? "Sounds/chain_break.mp3" : "Sounds/saveBird.mp3");

    char colour = static_cast<char>(cell->kind);
    if (colour < '1' || colour > '6') return;
    auto type = static_cast<GAME_EFF_TYPE>(GAME_EFF_BIRD_1 + (colour - '1'));
    AnimationPool* pool = AnimationPool::getInstance();
    Animations* bird = pool->getAnAnimations(type);
    if (!bird) return;
    bird->removeFromParent();
    engine::Node* host = pool->host ? static_cast<engine::Node*>(pool->host) : dialogParent();
    host->addChild(bird, 10000, CellKit::kPopTag);
    bird->playAction();
    float layerY = cellLayer ? cellLayer->getPositionY() : 0.f;
    engine::Vec2 from = cell->getPosition() + engine::Vec2(0, layerY - 100.f);
    bird->setPosition(from);
    bird->setScale(1.f);
    bird->setRotation(0.f);

    GridGeometry g = geometry();
    float endY = static_cast<float>(engine::randomReal(100.0, g.H - 100.0));
    bool right = from.x <= g.W / 2.f;
    // Flying right, the bird ends at the visible height plus 200: off the
    // screen on any phone, whose height exceeds its width.
    float endX = right ? g.H + 200.f : -200.f;
    float side = right ? 100.f : -100.f;
    float controlY = endY <= from.y ? from.y + 200.f : from.y - 200.f;
    engine::BezierConfig path{{from.x + side, controlY}, {from.x + side, controlY}, {endX, endY}};
    float tilt = std::clamp((endY - from.y) / 20.f, -20.f, 20.f);
    if (right) tilt = -tilt;
    engine::RefPtr<Animations> hold(bird);
    bird->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.f), engine::CallFunc::create([r] {
             CellKit::playSound(r == 0 ? "Sounds/bird2.mp3" : "Sounds/butterfly_fly.mp3");
         }),
         engine::Spawn::create({engine::BezierTo::create(1.f, path), engine::RotateBy::create(0.4f, tilt),
                                engine::ScaleTo::create(1.f, right ? -2.5f : 2.5f, 2.5f)}),
         engine::CallFunc::create([hold] {
             hold->inUse = false;
             hold->removeFromParent();
         })}));
}
