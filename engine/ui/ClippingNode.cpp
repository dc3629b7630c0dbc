/*
 * Draws a stencil node first and then the children through it, between beginStencil and
 * endStencil. The stencil is not a child, so enter and exit are forwarded to it here, with
 * isRunning checked to keep those calls paired.
 */
#include "engine/ui/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    return createWith(new ClippingNode(), [&](ClippingNode& c) {
        if (!c.init()) return false;
        c.setStencil(stencil);
        return true;
    });
}

ClippingNode::~ClippingNode() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Holds the new stencil while the old one's onExit runs, in case that call drops the last
    // other reference to it.
    RefPtr<Node> keep(stencil);
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) {
    if (!isVisible()) return;
    if (!stencil_ || !(getCameraMask() & cameraFlag)) {
        Node::visit(renderer, parentTransform, cameraFlag);
        return;
    }
    // The stencil is seen by whichever camera sees the clipping node.
    if (stencil_->getCameraMask() != getCameraMask()) stencil_->setCameraMask(getCameraMask(), true);
    // Node::visit takes the parent's transform, but the stencil lies in this node's space, so this
    // node's own transform is multiplied in for it.
    Mat4 transform = parentTransform * getNodeToParentTransform();
    renderer.beginStencil(alphaThreshold_);
    stencil_->visit(renderer, transform, cameraFlag);
    renderer.useStencil(inverted_);
    Node::visit(renderer, parentTransform, cameraFlag);
    renderer.endStencil();
}

}  // namespace engine
