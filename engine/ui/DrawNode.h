#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

/// Shapes drawn in the node's own space: filled polygons with a border,
/// rectangles, segments and dots. Shapes accumulate until clear(). Often the
/// stencil of a clipping node.
class DrawNode : public Node {
public:
    ENGINE_NODE_TYPE(DrawNode)
    static DrawNode* create();

    /// A convex polygon filled with fill and outlined (inside and outside
    /// the edge by borderWidth / 2) with border; borderWidth 0 draws none.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth, const Color4F& border);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth, const Color4F& border) {
        drawPolygon(vertices.data(), static_cast<int>(vertices.size()), fill, borderWidth, border);
    }
    /// A filled axis-aligned rectangle between two corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// The outline (1 point wide) of an axis-aligned rectangle.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void clear();
    bool isEmpty() const { return indices_.empty(); }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    struct LocalVertex { Vec2 p; Color4F c; };
    std::vector<LocalVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Vertex> scratch_;
    std::vector<uint16_t> scratchIndices_;  // kept between frames: a draw allocates nothing
    BlendMode blend_ = BlendMode::Alpha;
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, const Color4F& color);
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color4F& color);
};

}  // namespace engine
