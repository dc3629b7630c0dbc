#pragma once

#include "engine/scene/Layer.h"

/// The slot machine.
/// Not built yet: an empty layer that goes away on its own, so the flow
/// keeps moving and nothing is left taking touches.
class SpinLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(SpinLayer)
    static SpinLayer* create();
};
