#pragma once

#include "engine/scene/Layer.h"

/// The level start dialog.
/// Not built yet: an empty layer that keeps the flow going (it blocks
/// nothing and shows nothing).
class StartLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(StartLayer)
    static StartLayer* createWithLevel(int level);
    int getLevel() const { return level_; }

private:
    int level_ = 0;
};
