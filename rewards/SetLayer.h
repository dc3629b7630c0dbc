#pragma once

#include "engine/scene/Layer.h"

/// The settings dialog (type 0 in a level, 1 on the level map).
class SetLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(SetLayer)
    static SetLayer* create(int type);
    bool init(int type);
    /// Closes the dialog; it removes itself.
    void closeAction();
    bool isClosing() const { return closing; }

    int type = 0;
    bool closing = false;
};
