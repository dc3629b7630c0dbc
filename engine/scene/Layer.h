#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A full-screen container; its origin sits at its position.
class Layer : public Node {
public:
    ENGINE_NODE_TYPE(Layer)
    static Layer* create();
    bool init() override;
};

}  // namespace engine
