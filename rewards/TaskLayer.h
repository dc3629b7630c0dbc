#pragma once

#include "engine/scene/Layer.h"

/// The daily tasks (type 0) and achievements (type 1).
/// Not built yet: an empty layer that goes away on its own, so the flow
/// keeps moving and nothing is left taking touches.
class TaskLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(TaskLayer)
    static TaskLayer* createWithType(int taType);
};
