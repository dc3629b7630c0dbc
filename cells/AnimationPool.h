#pragma once

#include <vector>

#include "cells/Animations.h"
#include "engine/base/Ref.h"

namespace engine {
class Layer;
class Node;
}
class BubbleClear;
class TaskLayer;
class WinTaskLayer;

/// Every effect node of the running level, handed out by kind and taken back
/// when its user clears inUse; also the registry of the running level's host
/// layer, board and content layer. One instance for the whole run.
class AnimationPool : public engine::Ref {
public:
    static AnimationPool* getInstance();

    /// The first free effect of the kind, marked in use; a new one (appended)
    /// when none is free.
    Animations* getAnAnimations(GAME_EFF_TYPE type);
    /// The first free effect of the kind, marked in use; none when none is
    /// free (for effects that are only shown when one is at hand).
    Animations* getFreeAnimations(GAME_EFF_TYPE type);
    /// A new effect of the kind, in use and not listed: its user's parent
    /// holds it, and it goes when taken off that parent.
    Animations* makeOnce(GAME_EFF_TYPE type);
    /// Creates count effects of the kind ahead of use and appends them.
    void preCreate(GAME_EFF_TYPE type, int count);
    /// Effects made from now on belong to this cell layer.
    void setOwner(const void* cellLayer) { owner_ = cellLayer; }
    /// Takes the effects of one cell layer off their parents, drops the
    /// pool's holds and takes them out of the list (the end of a level). The
    /// next level's layer is made before the last one goes, so its effects
    /// must stay.
    void releaseOwnedBy(const void* cellLayer);
    /// The same for every effect.
    void releaseAll();
    /// Scales a node uniformly to one cell: (W / 12) / its content width.
    static void sizeCircleTo(engine::Node* node);
    /// Effects of the kind in the list (used or free).
    int countOfKind(GAME_EFF_TYPE type) const;

    engine::Layer* host = nullptr;
    BubbleClear* board = nullptr;
    engine::Layer* content = nullptr;
    std::vector<Animations*> effects;
    bool extraSteps = false;
    TaskLayer* taskDialog = nullptr;
    WinTaskLayer* taskCompleteDialog = nullptr;

private:
    AnimationPool() = default;
    Animations* make(GAME_EFF_TYPE type);
    const void* owner_ = nullptr;
};
