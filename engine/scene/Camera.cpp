/*
 * Supplies the view-projection matrices that Director::drawScene sets on the renderer, and
 * registers each camera with its scene from onEnter to onExit.
 */
#include "engine/scene/Camera.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

Camera* Camera::createPerspective(float fov, float aspect, float nearPlane, float farPlane) {
    auto* camera = new Camera;
    camera->projection_ = Mat4::perspective(fov, aspect, nearPlane, farPlane);
    camera->perspective_ = true;
    camera->autorelease();
    return camera;
}

Camera* Camera::createOrthographic(float width, float height, float nearPlane, float farPlane) {
    auto* camera = new Camera;
    camera->projection_ = Mat4::orthographic(0, width, 0, height, nearPlane, farPlane);
    camera->autorelease();
    return camera;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    target_ = target;
    up_ = up;
}

Mat4 Camera::getViewMatrix() const {
    // Without perspective the view is the identity, so neither position nor lookAt moves the
    // picture.
    if (!perspective_) return Mat4{};
    return Mat4::lookAt(getPosition3D(), target_, up_);
}

Vec2 Camera::projectToScreen(const Vec3& world) const {
    Vec3 ndc = getViewProjectionMatrix().transformPoint(world);
    Size vs = Director::getInstance().getVisibleSize();
    // Maps -1..1 onto the visible size: ndc.x 0 at width 800 gives 400.
    return {(ndc.x + 1) / 2 * vs.width, (ndc.y + 1) / 2 * vs.height};
}

Mat4 Camera::defaultViewProjection() {
    Size vs = Director::getInstance().getVisibleSize();
    return Mat4::orthographic(0, vs.width, 0, vs.height, -2048, 2048);
}

void Camera::onEnter() {
    // Must come first: getScene returns null until Node::onEnter sets running_.
    Node::onEnter();
    if (Scene* scene = getScene()) scene->addCamera(this);
}

void Camera::onExit() {
    // Leave the list before Node::onExit clears running_, or getScene would find no scene.
    if (Scene* scene = getScene()) scene->removeCamera(this);
    Node::onExit();
}

}  // namespace engine
