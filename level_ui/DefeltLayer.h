#pragma once

#include "engine/scene/Layer.h"

/// The level-lost dialog.
class DefeltLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(DefeltLayer)
    static DefeltLayer* create();
};
