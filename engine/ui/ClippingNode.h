#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

/// Draws its children only where its stencil node draws (or, inverted, only
/// where it does not), on the GL stencil buffer. The stencil is drawn in the
/// clipping node's space but is not one of its children; with an alpha
/// threshold below 1 the stencil's fragments at or below that alpha do not
/// count. Clipping nodes nest.
class ClippingNode : public Node {
public:
    ENGINE_NODE_TYPE(ClippingNode)
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) override;

private:
    ClippingNode() { setVisitsItsOwnWay(); }
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
