#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of a running tree. Its content size is the visible size.
class Scene : public Node {
public:
    ENGINE_NODE_TYPE(Scene)
    static Scene* create();
    bool init() override;
};

}  // namespace engine
