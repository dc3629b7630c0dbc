/*
 * Checks that the shared effect pool lends, reuses and outlives its effects. A borrower takes an
 * entry with its inUse flag set and gives it back by clearing that flag; the next request for the
 * same kind then gets the same object.
 */
#include <gtest/gtest.h>

#include "cells/AnimationPool.h"
#include "engine/scene/Node.h"
#include "tests/board/BoardFixture.h"

namespace {
class PoolTest : public boardtest::BoardFixture {};
}  // namespace

TEST_F(PoolTest, HandsOutAFreeEntryThenGrows) {
    AnimationPool* pool = AnimationPool::getInstance();
    pool->preCreate(GAME_EFF_BURST, 1);
    ASSERT_EQ(pool->effects.size(), 1u);
    Animations* first = pool->getAnAnimations(GAME_EFF_BURST);
    EXPECT_EQ(first, pool->effects[0]);
    EXPECT_TRUE(first->inUse);
    Animations* second = pool->getAnAnimations(GAME_EFF_BURST);
    EXPECT_NE(second, first);
    EXPECT_EQ(pool->effects.size(), 2u);
    // Released by one user, taken by the next in the same frame.
    first->inUse = false;
    EXPECT_EQ(pool->getAnAnimations(GAME_EFF_BURST), first);
    // Another kind gets its own entry: one created ahead, one grown, one for ice makes three.
    EXPECT_EQ(pool->getAnAnimations(GAME_EFF_ICE)->kind, GAME_EFF_ICE);
    EXPECT_EQ(pool->effects.size(), 3u);
}

TEST_F(PoolTest, EffectsOutliveTheParentTheyWereAddedTo) {
    AnimationPool* pool = AnimationPool::getInstance();
    Animations* effect = pool->getAnAnimations(GAME_EFF_SPIDER);
    engine::Node* cell = engine::Node::create();
    scene()->addChild(cell);
    cell->addChild(effect);
    cell->removeFromParent();
    frames(2);  // the autorelease pool drains; the effect keeps its own hold
    // The cell had no other owner and is gone by now, so a null parent shows the effect was
    // detached, not left pointing at it.
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(effect->kind, GAME_EFF_SPIDER);
    effect->inUse = false;
    EXPECT_EQ(pool->getAnAnimations(GAME_EFF_SPIDER), effect);
    // This drops the pool's hold, so the raw pointer must not be used afterwards.
    pool->releaseAll();
    EXPECT_TRUE(pool->effects.empty());
}

TEST_F(PoolTest, EmptyKindHasNoContent) {
    // Even the empty kind yields an object, just one without children.
    Animations* none = AnimationPool::getInstance()->getAnAnimations(GAME_EFF_NONE);
    EXPECT_EQ(none->getChildrenCount(), 0u);
    Animations* bomb = AnimationPool::getInstance()->getAnAnimations(GAME_EFF_BOMB);
    EXPECT_EQ(bomb->getChildrenCount(), 3u);
    ASSERT_NE(bomb->blastArmature, nullptr);
    EXPECT_EQ(bomb->blastArmature->getLocalZOrder(), 111);
}
