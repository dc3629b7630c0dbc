#pragma once

#include "engine/scene/Layer.h"

/// The video offer.
/// Not built yet: an empty layer that keeps the flow going (it blocks
/// nothing and shows nothing).
class GuangGaoVideoLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(GuangGaoVideoLayer)
    static GuangGaoVideoLayer* create();
};
