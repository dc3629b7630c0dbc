/*
 * Breaks each shape into coloured triangles in the node's own space and stores them until clear.
 * Rectangles go through drawPolygon, while a segment is a quad with a dot at each end. Each frame
 * draw transforms the stored vertices, applies the node's opacity and tint, and passes them to the
 * renderer in chunks.
 */
#include "engine/ui/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

DrawNode* DrawNode::create() {
    return createWith(new DrawNode(), [](DrawNode& d) { return d.init(); });
}

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, const Color4F& color) {
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({a, color});
    vertices_.push_back({b, color});
    vertices_.push_back({c, color});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color4F& color) {
    // a-b-c-d around the quad.
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!vertices || count < 3) return;
    // The fill is a fan from the first vertex, which is why the polygon must be convex: five
    // vertices give triangles 0-1-2, 0-2-3 and 0-3-4.
    if (fill.a > 0)
        for (int i = 1; i + 1 < count; ++i) addTriangle(vertices[0], vertices[i], vertices[i + 1], fill);
    if (borderWidth > 0 && border.a > 0) {
        float h = borderWidth / 2;
        for (int i = 0; i < count; ++i) {
            Vec2 a = vertices[i], b = vertices[(i + 1) % count];
            // Each edge becomes a quad, with n reaching half the border to either side and e
            // lengthening both ends. For a border of 2 on the edge (0,0) to (10,0), h is 1 and the
            // quad spans (-1,-1) to (11,1).
            Vec2 d = (b - a).normalized();
            Vec2 n(-d.y * h, d.x * h);
            Vec2 e = d * h;  // extend so corners close
            addQuad(a - e + n, b + e + n, b + e - n, a - e - n, border);
        }
    }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 v[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(v, 4, color, 0, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 v[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    // The zero alpha skips the fill, and the 1 point border lies half a point to either side of
    // the edge.
    drawPolygon(v, 4, Color4F(0, 0, 0, 0), 1, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 d = (to - from).normalized();
    Vec2 n(-d.y * radius, d.x * radius);
    addQuad(from + n, to + n, to - n, from - n, color);
    // The dots round off the ends, so the shape reaches radius beyond both points.
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        // Each of the 24 slices spans 15 degrees, and the last one ends at the full circle,
        // closing the dot.
        float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
        addTriangle(centre, centre + Vec2(std::cos(a0), std::sin(a0)) * radius,
                    centre + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
    }
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const Mat4& transform) {
    if (indices_.empty()) return;
    float opacity = getDisplayedOpacity() / 255.f;
    const Color3B& tint = getDisplayedColor();
    // Send in chunks the renderer accepts (16-bit indices).
    constexpr size_t kChunk = 60000;  // a multiple of 3
    // A chunk that is a multiple of 3 never splits a triangle. Each index yields its own vertex,
    // so local indices stop at 59999 and fit 16 bits; 150000 indices go out as 60000, 60000 and
    // 30000.
    for (size_t start = 0; start < indices_.size(); start += kChunk) {
        size_t end = std::min(indices_.size(), start + kChunk);
        scratch_.clear();
        std::vector<uint16_t>& local = scratchIndices_;
        local.clear();
        for (size_t i = start; i < end; ++i) {
            const LocalVertex& lv = vertices_[indices_[i]];
            Vec3 p = transform.transformPoint(Vec3(lv.p.x, lv.p.y, 0));
            float a = lv.c.a * opacity;
            Vertex v;
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            // Colour is premultiplied by alpha. The tint already runs to 255 while the other
            // factors run to 1, so only alpha needs its own 255: red 1 at alpha 0.5, untinted and
            // at full opacity, stores 127 in both r and a.
            v.r = static_cast<uint8_t>(lv.c.r * tint.r * a);
            v.g = static_cast<uint8_t>(lv.c.g * tint.g * a);
            v.b = static_cast<uint8_t>(lv.c.b * tint.b * a);
            v.a = static_cast<uint8_t>(a * 255);
            local.push_back(static_cast<uint16_t>(scratch_.size()));
            scratch_.push_back(v);
        }
        renderer.drawTriangles(nullptr, nullptr, blend_, scratch_.data(), scratch_.size(), local.data(), local.size());
    }
}

}  // namespace engine
