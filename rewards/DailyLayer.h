#pragma once

#include "engine/scene/Layer.h"

/// The seven-day daily reward.
/// Not built yet: an empty layer that goes away on its own, so the flow
/// keeps moving and nothing is left taking touches.
class DailyLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(DailyLayer)
    static DailyLayer* create();
};
