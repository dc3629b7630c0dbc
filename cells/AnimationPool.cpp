/*
 * Keeps effect nodes for reuse in one list, each entry held by one reference of the pool. A
 * request scans the list for a free effect of the right kind and owner and marks it; the user
 * hands it back by clearing inUse, without a call here. Effects take the owner set at the time
 * they are made, so setOwner has to come before a level's first request or preCreate.
 */
#include "cells/AnimationPool.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

AnimationPool* AnimationPool::getInstance() {
    static AnimationPool* pool = new AnimationPool();
    return pool;
}

Animations* AnimationPool::getAnAnimations(GAME_EFF_TYPE type) {
    for (Animations* effect : effects) {
        // A level that is going keeps its own effects until it is gone.
        if (!effect->inUse && effect->kind == type && effect->poolOwner == owner_) {
            effect->inUse = true;
            return effect;
        }
    }
    Animations* effect = make(type);
    if (!effect) return nullptr;
    effect->inUse = true;
    effects.push_back(effect);
    return effect;
}

Animations* AnimationPool::getFreeAnimations(GAME_EFF_TYPE type) {
    for (Animations* effect : effects) {
        if (!effect->inUse && effect->kind == type && effect->poolOwner == owner_) {
            effect->inUse = true;
            return effect;
        }
    }
    return nullptr;
}

Animations* AnimationPool::makeOnce(GAME_EFF_TYPE type) {
    Animations* effect = Animations::createWithType(type);
    if (!effect) return nullptr;
    // Not listed, so nothing else holds it: drop the hold that keeps listed
    // effects alive, and the autorelease pool keeps it until it is added.
    if (type != GAME_EFF_NONE) effect->release();
    effect->inUse = true;
    effect->poolOwner = owner_;
    return effect;
}

// Leaves the effect with one lasting reference whatever its kind, since the others already
// retained themselves in initWithType. It stays free and unlisted; the callers do the rest.
Animations* AnimationPool::make(GAME_EFF_TYPE type) {
    Animations* effect = Animations::createWithType(type);
    if (!effect) return nullptr;
    if (type == GAME_EFF_NONE) effect->retain();  // the list holds every entry it lists
    effect->poolOwner = owner_;
    return effect;
}

void AnimationPool::preCreate(GAME_EFF_TYPE type, int count) {
    effects.reserve(effects.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (Animations* effect = make(type)) effects.push_back(effect);
}

void AnimationPool::releaseOwnedBy(const void* cellLayer) {
    std::vector<Animations*> kept, gone;
    for (Animations* effect : effects) (effect->poolOwner == cellLayer ? gone : kept).push_back(effect);
    // The list is already reduced before a node is touched, so it holds no entry that the releases
    // below may destroy.
    effects.swap(kept);
    for (Animations* effect : gone) {
        effect->inUse = false;
        effect->removeFromParent();
        effect->release();
    }
    // The next level may have set itself as owner already, and then it stays.
    if (owner_ == cellLayer) owner_ = nullptr;
}

void AnimationPool::releaseAll() {
    std::vector<Animations*> list;
    list.swap(effects);
    for (Animations* effect : list) {
        effect->inUse = false;
        effect->removeFromParent();
        effect->release();
    }
}

void AnimationPool::sizeCircleTo(engine::Node* node) {
    if (!node) return;
    float width = node->getContentSize().width;
    if (width <= 0) return;  // nothing to measure (a missing picture)
    // In a view 600 wide a cell is 50, so a picture 100 wide gets scale 0.5.
    node->setScale(engine::Director::getInstance().getVisibleSize().width / 12.f / width);
}

int AnimationPool::countOfKind(GAME_EFF_TYPE type) const {
    int n = 0;
    for (const Animations* effect : effects) n += effect->kind == type ? 1 : 0;
    return n;
}
