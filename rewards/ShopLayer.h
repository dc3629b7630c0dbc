#pragma once

#include "engine/scene/Layer.h"

/// The shop.
/// Not built yet: an empty layer that keeps the flow going (it blocks
/// nothing and shows nothing).
class ShopLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(ShopLayer)
    static ShopLayer* createWithType(int type);
    int getType() const { return type_; }

private:
    int type_ = 0;
};
