#pragma once

#include "engine/scene/Layer.h"

/// The rating dialog.
/// Not built yet: an empty layer that goes away on its own, so the flow
/// keeps moving and nothing is left taking touches.
class RateLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(RateLayer)
    static RateLayer* create();
};
