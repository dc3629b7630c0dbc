#pragma once

#include "engine/scene/Layer.h"

enum LoadingType : int { LOADING_CLOSE = 0, LOADING_OPEN = 1 };

/// The curtain over scene changes: type 0 closes, type 1 opens.
class LoadingLayers : public engine::Layer {
public:
    ENGINE_NODE_TYPE(LoadingLayers)
    static LoadingLayers* createWithType(LoadingType type, int section);
    bool initWithType(LoadingType type, int section);
    LoadingType type = LOADING_CLOSE;
    int section = 0;
};
