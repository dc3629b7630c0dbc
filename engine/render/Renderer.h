#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/Types.h"

namespace engine {

class ProgramState;
class Texture2D;

/// One vertex as nodes hand it to the renderer: a position already in world
/// space, a colour with premultiplied alpha, and a texture coordinate.
struct Vertex {
    float x = 0, y = 0, z = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

/// How a draw is blended with what is below. Every texture and every vertex
/// colour carries premultiplied alpha, so Alpha is (ONE, ONE_MINUS_SRC_ALPHA)
/// and Additive is (ONE, ONE).
enum class BlendMode : uint8_t { Alpha, Additive };

/// Premultiplies a colour by an opacity, as vertices expect it.
inline void setVertexColor(Vertex& v, const Color3B& c, uint8_t opacity) {
    v.r = static_cast<uint8_t>(c.r * opacity / 255);
    v.g = static_cast<uint8_t>(c.g * opacity / 255);
    v.b = static_cast<uint8_t>(c.b * opacity / 255);
    v.a = opacity;
}

/// The vertex a fraction t of the way from a to b (position and texture
/// coordinate; the colour is a's). Bars and timers cut quads with it.
inline Vertex lerpVertex(const Vertex& a, const Vertex& b, float t) {
    Vertex v = a;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.z = a.z + (b.z - a.z) * t;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    return v;
}

/// Places the corners of the rectangle x0..x1, y0..y1 at z = 0 (bottom-left,
/// bottom-right, top-left, top-right) under a transform, exactly where
/// Mat4::transformPoint puts them. The products along x and y are shared by
/// the corners on the same edge, and an affine transform (w stays 1 at
/// finite corners) needs no divide: this runs for every picture that moves.
inline void placeQuad(const Mat4& transform, float x0, float y0, float x1, float y1, Vertex quad[4]) {
    const float* m = transform.m;
    const float ax0 = m[0] * x0, bx0 = m[1] * x0, cx0 = m[2] * x0, ax1 = m[0] * x1, bx1 = m[1] * x1, cx1 = m[2] * x1;
    const float ay0 = m[4] * y0, by0 = m[5] * y0, cy0 = m[6] * y0, ay1 = m[4] * y1, by1 = m[5] * y1, cy1 = m[6] * y1;
    auto corner = [m](Vertex& v, float ax, float bx, float cx, float ay, float by, float cy) {
        v.x = ax + ay + m[12];
        v.y = bx + by + m[13];
        v.z = cx + cy + m[14];
    };
    corner(quad[0], ax0, bx0, cx0, ay0, by0, cy0);
    corner(quad[1], ax1, bx1, cx1, ay0, by0, cy0);
    corner(quad[2], ax0, bx0, cx0, ay1, by1, cy1);
    corner(quad[3], ax1, bx1, cx1, ay1, by1, cy1);
    if (m[3] == 0 && m[7] == 0 && m[15] == 1) return;
    const float wx[2] = {m[3] * x0, m[3] * x1}, wy[2] = {m[7] * y0, m[7] * y1};
    for (int i = 0; i < 4; ++i) {
        const float w = wx[i & 1] + wy[i >> 1] + m[15];
        if (w != 0 && w != 1) {
            quad[i].x /= w;
            quad[i].y /= w;
            quad[i].z /= w;
        }
    }
}

/// Why a draw call went out: the batch before it ended because the next
/// draw needed another texture, program state or blend mode, the buffer was
/// full, a clip (stencil) began, changed or ended, the camera changed, or
/// the frame (or an explicit flush) ended.
enum class DrawCallCause : uint8_t { Texture, Program, Blend, Full, Stencil, View, End, Count };

/// What nodes draw through. The backend is chosen once at start-up: GL (an
/// OpenGL ES 2.0 context) or null (draws nothing, needs no display).
///
/// Draws are queued and merged: consecutive triangles with the same texture,
/// program state and blend mode go to the GPU in one draw call. Anything that
/// changes GL state in between (stencil, a new view-projection) flushes first.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual bool isNull() const = 0;
    virtual void beginFrame(const Color4F& clear) = 0;
    virtual void endFrame() = 0;

    /// View-projection of the camera now drawing (the Director sets it once
    /// per camera); pending draws are flushed with the previous one first.
    void setViewProjection(const Mat4& vp) {
        flushFor(DrawCallCause::View);
        if (!hasView_ || std::memcmp(&vp, &viewProjection_, sizeof(Mat4)) != 0) ++viewStamp_;
        viewProjection_ = vp;
        hasView_ = true;
    }
    const Mat4& getViewProjection() const { return viewProjection_; }
    /// Changes whenever the view-projection does (draws keep what they
    /// worked out for one view).
    uint32_t getViewStamp() const { return viewStamp_; }

    /// True when the four world-space corners lie wholly on the outer side
    /// of one edge of the view (the current view-projection's clip volume),
    /// so nothing of the quad can show. A corner behind a perspective
    /// camera's eye keeps the quad, and so does every quad while no view
    /// has been set (a visit by hand, as tests do).
    bool isQuadOffScreen(const Vertex quad[4]) const {
        if (!hasView_) return false;
        const float* m = viewProjection_.m;
        unsigned outside = 0x3f;  // one bit per clip plane that holds every corner outside
        for (int i = 0; i < 4; ++i) {
            const Vertex& v = quad[i];
            float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
            float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
            float z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
            float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
            if (w <= 0) return false;
            unsigned out = (x < -w ? 1u : 0u) | (x > w ? 2u : 0u) | (y < -w ? 4u : 0u) | (y > w ? 8u : 0u) |
                           (z < -w ? 16u : 0u) | (z > w ? 32u : 0u);
            outside &= out;
            if (!outside) return false;
        }
        return true;
    }

    /// Queues triangles. texture may be nullptr (plain colour); state may be
    /// nullptr (the standard program). Indices refer to vertices of this call.
    virtual void drawTriangles(Texture2D* texture, ProgramState* state, BlendMode blend,
                               const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount) = 0;
    /// Queues a quad given as bottom-left, bottom-right, top-left, top-right:
    /// the triangles of kQuadIndices.
    virtual void drawQuad(Texture2D* texture, ProgramState* state, BlendMode blend, const Vertex quad[4]) {
        drawTriangles(texture, state, blend, quad, 4, kQuadIndices, 6);
    }
    static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    /// Sends the queued triangles to the GPU.
    virtual void flush() {}
    /// Waits until the GPU has finished everything sent (benchmarks).
    virtual void finish() {}

    /// Stencil clipping, nestable (up to 8 levels on an 8-bit stencil):
    /// beginStencil() starts a level whose mask is what is drawn until
    /// useStencil(); fragments with alpha at or below alphaThreshold do not
    /// count (1 means every drawn fragment counts). From useStencil() on,
    /// drawing is limited to the mask (or to its outside when inverted) and
    /// to every enclosing level, until endStencil().
    virtual void beginStencil(float alphaThreshold) {}
    virtual void useStencil(bool inverted) {}
    virtual void endStencil() {}

    /// Between these, draws wait and go out at the outermost end, grouped
    /// by texture, program state and blend mode (Node::setBatchesEffects).
    /// Draws while a stencil is written or a deeper clip is on are never
    /// held back, so nothing escapes its clip.
    virtual void beginEffectBatch() {}
    virtual void endEffectBatch() {}
    /// Whether the draws now made belong to an effect (Node::setDrawnAsEffect).
    void setDrawingEffect(bool on) { drawingEffect_ = on; }
    bool isDrawingEffect() const { return drawingEffect_; }

    /// Draw calls sent to the GPU during the last complete frame.
    uint32_t getDrawCallsLastFrame() const { return drawCallsLastFrame_; }
    /// Draw calls so far in the frame being drawn.
    uint32_t getDrawCallsThisFrame() const { return drawCalls_; }
    /// How many of the last complete frame's draw calls went out for a cause.
    uint32_t getDrawCallsLastFrame(DrawCallCause cause) const {
        return causesLastFrame_[static_cast<size_t>(cause)];
    }
    /// Frame size in pixels (the GL viewport); zero for the null backend.
    virtual int getPixelWidth() const { return 0; }
    virtual int getPixelHeight() const { return 0; }
    /// Seconds of game time, fed to the "u_time" uniform of shaders; the GL
    /// backend takes the Director's total time at the start of each frame.
    void setTime(float seconds) { time_ = seconds; }
    float getTime() const { return time_; }

protected:
    /// Sends what is queued, counting the draw call (if any) against cause.
    void flushFor(DrawCallCause cause) {
        cause_ = cause;
        flush();
        cause_ = DrawCallCause::End;
    }
    /// Called by a backend for every draw call it sends.
    void countDrawCall() {
        ++drawCalls_;
        ++causes_[static_cast<size_t>(cause_)];
    }
    /// Called by a backend when a frame begins and when it is complete.
    void startCountingFrame() {
        drawCalls_ = 0;
        for (uint32_t& c : causes_) c = 0;
    }
    void finishCountingFrame() {
        drawCallsLastFrame_ = drawCalls_;
        for (size_t i = 0; i < kCauses; ++i) causesLastFrame_[i] = causes_[i];
    }

    static constexpr size_t kCauses = static_cast<size_t>(DrawCallCause::Count);
    Mat4 viewProjection_;
    bool hasView_ = false;
    uint32_t viewStamp_ = 1;
    bool drawingEffect_ = false;
    uint32_t drawCalls_ = 0;
    uint32_t drawCallsLastFrame_ = 0;
    uint32_t causes_[kCauses] = {};
    uint32_t causesLastFrame_[kCauses] = {};
    DrawCallCause cause_ = DrawCallCause::End;
    float time_ = 0;
};

/// Draws nothing; the scene is still visited so node logic runs the same.
/// It counts the triangles it was given so logic tests can see that a node
/// drew something.
class NullRenderer : public Renderer {
public:
    bool isNull() const override { return true; }
    void beginFrame(const Color4F&) override { trianglesThisFrame_ = 0; }
    void endFrame() override { trianglesLastFrame_ = trianglesThisFrame_; }
    void drawTriangles(Texture2D*, ProgramState*, BlendMode, const Vertex*, size_t,
                       const uint16_t*, size_t indexCount) override {
        trianglesThisFrame_ += indexCount / 3;
    }
    size_t getTrianglesLastFrame() const { return trianglesLastFrame_; }

private:
    size_t trianglesThisFrame_ = 0, trianglesLastFrame_ = 0;
};

}  // namespace engine
