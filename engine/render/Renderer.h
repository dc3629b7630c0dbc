#pragma once

#include "engine/base/Types.h"

namespace engine {

/// What nodes draw through. The backend is chosen once at start-up: GL (an
/// OpenGL ES 2.0 context) or null (draws nothing, needs no display).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual bool isNull() const = 0;
    virtual void beginFrame(const Color4F& clear) = 0;
    virtual void endFrame() = 0;
    /// Projection of the default camera for the visible size.
    void setViewProjection(const Mat4& vp) { viewProjection_ = vp; }
    const Mat4& getViewProjection() const { return viewProjection_; }

protected:
    Mat4 viewProjection_;
};

/// Draws nothing; the scene is still visited so node logic runs the same.
class NullRenderer : public Renderer {
public:
    bool isNull() const override { return true; }
    void beginFrame(const Color4F&) override {}
    void endFrame() override {}
};

}  // namespace engine
