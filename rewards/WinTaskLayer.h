#pragma once

#include "engine/scene/Layer.h"

/// The strip of task cards that slides into the win dialog.
/// Not built yet: an empty layer that goes away on its own, so the flow
/// keeps moving and nothing is left taking touches.
class WinTaskLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(WinTaskLayer)
    static WinTaskLayer* create();
    void reloadData() {}
};
