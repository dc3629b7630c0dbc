#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A camera draws the nodes whose camera mask holds its flag. Every scene
/// has a default orthographic camera with flag 1 over the visible size, at
/// depth 0; further cameras are nodes added to the scene, drawn in order of
/// their depth (then of addition): a depth below 0 draws beneath the default
/// camera's picture, 0 and above over it.
class Camera : public Node {
public:
    ENGINE_NODE_TYPE(Camera)
    static Camera* createPerspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Camera* createOrthographic(float width, float height, float nearPlane, float farPlane);

    void setCameraFlag(uint16_t flag) { flag_ = flag; }
    uint16_t getCameraFlag() const { return flag_; }
    void setDepth(int8_t depth) { depth_ = depth; }
    int8_t getDepth() const { return depth_; }
    /// Points the camera at target; up is the world's y axis unless given.
    void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    Vec3 getPosition3D() const { return {getPositionX(), getPositionY(), getPositionZ()}; }
    void setPosition3D(const Vec3& p) { setPosition(p.x, p.y); setPositionZ(p.z); }

    Mat4 getProjectionMatrix() const { return projection_; }
    Mat4 getViewMatrix() const;
    Mat4 getViewProjectionMatrix() const { return projection_ * getViewMatrix(); }
    /// Where a world point lands on the screen, in design points.
    Vec2 projectToScreen(const Vec3& world) const;
    bool isPerspective() const { return perspective_; }

    void onEnter() override;
    void onExit() override;

    /// The orthographic view of the visible size that every scene starts with.
    static Mat4 defaultViewProjection();

private:
    Mat4 projection_;
    Vec3 target_{0, 0, -1};
    Vec3 up_{0, 1, 0};
    bool perspective_ = false;
    uint16_t flag_ = kCameraFlagDefault;
    int8_t depth_ = 0;
};

}  // namespace engine
