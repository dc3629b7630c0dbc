#pragma once

#include "engine/scene/Layer.h"

/// The level target banner shown when a level starts.
class TargetLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(TargetLayer)
    static TargetLayer* createWithType(int gameType);
    bool initWithType(int gameType);
    int gameType = 0;
};
