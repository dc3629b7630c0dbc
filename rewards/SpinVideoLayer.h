#pragma once

#include "engine/scene/Layer.h"

/// The slot machine's video offer (n = 0: 15 coins, else 30).
/// Not built yet: an empty layer that goes away on its own, so the flow
/// keeps moving and nothing is left taking touches.
class SpinVideoLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(SpinVideoLayer)
    static SpinVideoLayer* createWithNumber(int n);
};
