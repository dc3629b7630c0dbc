#pragma once

#include "engine/scene/Layer.h"

/// The advert offer.
/// Not built yet: an empty layer that keeps the flow going (it blocks
/// nothing and shows nothing).
class GuangGaoLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(GuangGaoLayer)
    static GuangGaoLayer* create();
};
