#include <cmath>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"

// The water goal: the twelve top slots hide a drop each. A top slot that
// empties shows its drop, which flies to the goal icon and counts, up to the
// six the goal needs; a slot that fills again takes its drop back.

namespace {

/// A node's position in another node's space (through the world).
engine::Vec2 positionIn(engine::Node* node, engine::Node* space) {
    engine::Node* parent = node->getParent();
    engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space ? space->convertToNodeSpace(world) : world;
}

}  // namespace

void BubbleClear::waterN() {
    if (goalType != 2 || !cellLayer) return;
    AnimationPool* pool = AnimationPool::getInstance();
    engine::Node* host = pool->host ? static_cast<engine::Node*>(pool->host) : dialogParent();
    int k = collected;
    float delay = 0;
    bool first = true;
    for (int i = 0; i < BubbleNode::kCols; ++i) {
        auto slot = static_cast<size_t>(i);
        engine::Node* marker = waterSprites[slot];
        if (cellLayer->cellAt(0, i)) {
            if (k <= 6 && waterTaken[slot]) --k;
            if (marker) marker->setVisible(false);
            waterTaken[slot] = false;
            continue;
        }
        if (waterTaken[slot]) continue;
        if (marker) marker->setVisible(true);
        if (k < 6) {
            engine::Node* drop = CellArt::frameSprite("water.png");
            engine::Vec2 from = marker ? positionIn(marker, host) : getPositionWithCoordinate(0, i);
            drop->setPosition(from);
            host->addChild(drop, 50000);
            CellKit::playSound("Sounds/getwarter.mp3");
            if (!first) delay += 0.2f;
            first = false;
            engine::Vec2 to = goalIcon ? positionIn(goalIcon, host) : from;
            engine::Vec2 control{(from.x + to.x) / 2.f, from.y + 50.f};
            float seconds = std::fabs(to.x - from.x) / 1000.f + 0.5f;
            drop->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay),
                 engine::EaseSineIn::create(engine::BezierTo::create(seconds, {control, control, to})), engine::RemoveSelf::create()}));
            ++k;
        }
        waterTaken[slot] = true;
    }
    collected = k;
}
