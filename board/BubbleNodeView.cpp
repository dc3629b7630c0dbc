#include <cmath>
#include <typeinfo>

#include "board/BubbleNode.h"
#include "cells/PopCell.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

// Which cells of the layer the view can see. A 200-row board holds about
// 2400 cells while some twenty rows show; without this every frame of a
// scroll or a fall moved and measured every picture on the board.

const BubbleNode* BubbleNode::inVisit_ = nullptr;

void BubbleNode::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint16_t cameraFlag) {
    if (!isVisible()) return;
    const BubbleNode* outer = inVisit_;
    inVisit_ = this;
    // The first cell asks for the view once the layer's own transform is
    // known: working it out here would read the layer's local transform
    // before the visit has seen that it changed.
    viewState_ = View::Unmeasured;
    wholeVisitsLeft_ = kWholeVisitsPerFrame;
    Node::visit(renderer, parentTransform, cameraFlag);
    inVisit_ = outer;
    viewState_ = View::Unknown;
}

void BubbleNode::measureView(const engine::Renderer& renderer, const engine::Mat4& layerWorld) const {
    viewState_ = View::Unknown;
    // With no view set nothing is culled (a visit by hand, as tests do); a
    // point a billion points up is off every view a player can have.
    const engine::Vertex far[4] = {{0, 1e9f, 0}, {1, 1e9f, 0}, {0, 1e9f, 0}, {1, 1e9f, 0}};
    if (!renderer.isQuadOffScreen(far)) return;
    const engine::Mat4 m = renderer.getViewProjection() * layerWorld;
    const float* v = m.m;
    // Only a flat, untilted view: w the same everywhere and clip y not
    // depending on depth. Anything else (a perspective camera) is drawn in full.
    if (v[3] != 0 || v[7] != 0 || v[11] != 0 || v[9] != 0 || !(v[15] > 0)) return;
    if (!std::isfinite(v[1]) || !std::isfinite(v[5]) || !std::isfinite(v[13])) return;
    clipYx_ = v[1];
    clipYy_ = v[5];
    clipY0_ = v[13];
    clipW_ = v[15];
    viewState_ = View::Known;
}

namespace {

/// Whether everything the cell draws lies within limit points of its
/// anchor, in the layer's space. Only plain pictures are bounded (a
/// sprite draws inside its own rectangle); hidden children draw nothing.
bool drawsWithin(const PopCell& cell, float limit) {
    const float scale = std::max(std::fabs(cell.getScaleX()), std::fabs(cell.getScaleY()));
    if (scale > 0) limit /= scale;
    const engine::Vec2 anchor = cell.getAnchorPointInPoints();
    for (const engine::Node* child : cell.getChildren()) {
        if (!child->isVisible()) continue;
        // Exactly a sprite: a kind of its own may draw beyond its rectangle.
        if (child->getChildrenCount() != 0 || typeid(*child) != typeid(engine::Sprite)) return false;
        const engine::Vec2& p = child->getPosition();
        const engine::Size& size = child->getContentSize();
        engine::Vec2 a = child->isIgnoreAnchorPointForPosition() ? engine::Vec2() : child->getAnchorPoint();
        float childScale = std::max(std::fabs(child->getScaleX()), std::fabs(child->getScaleY()));
        // The farthest corner from the child's anchor, and the way there
        // along the axes, which is never shorter than the straight one.
        float own = childScale * ((0.5f + std::fabs(a.x - 0.5f)) * std::fabs(size.width) +
                                  (0.5f + std::fabs(a.y - 0.5f)) * std::fabs(size.height));
        float away = std::fabs(p.x - anchor.x) + std::fabs(p.y - anchor.y) + std::fabs(child->getPositionZ());
        if (!(away + own < limit)) return false;
    }
    return true;
}

}  // namespace

bool BubbleNode::hidesCell(const PopCell& cell, const engine::Renderer& renderer, const engine::Mat4& layerWorld) const {
    if (inVisit_ != this || cell.getParent() != this || cell.isIgnoreAnchorPointForPosition()) return false;
    if (viewState_ == View::Unmeasured) measureView(renderer, layerWorld);
    if (viewState_ != View::Known) return false;
    const engine::Vec2& p = cell.getPosition();
    const float clipY = clipYx_ * p.x + clipYy_ * p.y + clipY0_;
    // A step of d points in any direction moves clip y by at most slope * d.
    const float slope = std::fabs(clipYx_) + std::fabs(clipYy_);
    const float beyond = std::fabs(clipY) - clipW_;
    // The cell's anchor in the view: drawn without looking closer.
    if (!(beyond > 0)) return false;
    return drawsWithin(cell, beyond / slope);
}
