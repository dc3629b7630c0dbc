#pragma once

#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with one colour at an opacity (its Node colour and
/// opacity). Without a size it covers the visible size.
class LayerColor : public Layer {
public:
    ENGINE_NODE_TYPE(LayerColor)
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const Mat4& transform) override;
};

}  // namespace engine
