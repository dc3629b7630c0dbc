/*
 * Lends pooled effects to cells and takes them back by child tag, and plays the rising score. A
 * cell calls take with a tag and must pass the same tag to release, since the tag is the only link
 * kept between the two. The rule passed to take decides whether an empty pool means no effect or a
 * new one.
 */
#include "cells/CellEffects.h"

#include <string>

#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

namespace CellEffects {

Animations* take(PopCell* cell, GAME_EFF_TYPE type, int z, int tag, WhenNoneFree rule, int freshZ) {
    if (!cell) return nullptr;
    AnimationPool* pool = AnimationPool::getInstance();
    Animations* effect = pool->getFreeAnimations(type);
    int useZ = z;
    if (!effect) {
        if (rule == WhenNoneFree::Skip) return nullptr;
        effect = rule == WhenNoneFree::MakeKept ? pool->getAnAnimations(type) : pool->makeOnce(type);
        if (!effect) return nullptr;
        useZ = freshZ;
    }
    // A free effect may still hang on a cell that let it go without taking
    // it off (that cell's parent went instead).
    effect->removeFromParent();
    // A cell is a twelfth of the visible width, so a twenty-fourth is its middle: 30 on a width of
    // 720.
    float half = engine::Director::getInstance().getVisibleSize().width / 24.f;
    effect->setPosition({half, half});
    cell->addChild(effect, useZ, tag);
    return effect;
}

void release(PopCell* cell, int tag) {
    if (!cell) return;
    auto* effect = dynamic_cast<Animations*>(cell->getChildByTag(tag));
    if (!effect) return;
    // Cleared before removal, because taking the effect off its parent may destroy one that the
    // pool does not hold.
    effect->inUse = false;
    effect->removeFromParent();
}

void popScore(engine::Node* label, int points) {
    if (!label) return;
    CellArt::setLabelText(label, std::to_string(points));
    label->setVisible(true);
    // Both parts start together: the label waits 0.5 s, scales for 0.2 s and hides at 0.7 s, while
    // the rise runs on unseen until 0.9 s.
    label->runAction(engine::Spawn::create(
        {engine::MoveBy::create(0.9f, {0, 10}),
         engine::Sequence::create({engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.2f, 0.5f), engine::Hide::create()})}));
}

}  // namespace CellEffects
