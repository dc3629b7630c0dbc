#pragma once

#include "engine/scene/Layer.h"

/// A full-screen layer that takes and swallows every touch, so nothing below
/// it reacts while a scripted sequence runs.
class TouchBlocker : public engine::Layer {
public:
    ENGINE_NODE_TYPE(TouchBlocker)
    static TouchBlocker* create();
    bool init() override;
};
