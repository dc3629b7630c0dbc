#include "engine/scene/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/DeviceClock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

Director& Director::getInstance() {
    static Director* director = new Director;  // lives for the process
    return *director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        applyPendingScene();
        return;
    }
    running_ = scene;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (scene) next_ = scene;
}

void Director::applyPendingScene() {
    if (!next_) return;
    RefPtr<Scene> old = running_;
    running_ = next_;
    next_.reset();
    events_->cancelAllTouches();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::end() {
    next_.reset();
    if (running_) {
        events_->cancelAllTouches();
        running_->onExit();
        running_->cleanup();
        running_.reset();
    }
    AutoreleasePool::getInstance().drain();
}

void Director::setFrameSize(const Size& pixels) {
    if (pixels.width > 0 && pixels.height > 0) frameSize_ = pixels;
}

void Director::setDesignResolutionWidth(float width) {
    if (width > 0) designWidth_ = width;
}

Size Director::getVisibleSize() const {
    return {designWidth_, designWidth_ * frameSize_.height / frameSize_.width};
}

float Director::getContentScale() const { return frameSize_.width / designWidth_; }

void Director::mainLoop(float dt) {
    applyPendingScene();
    if (!paused_) {
        ++frames_;
        totalTime_ += dt;
        // A frame of the nominal interval moves the device clock by the exact
        // interval (a double), so a day of frames is a day to the second.
        double exact = std::abs(dt - interval_) < 1e-6 ? interval_ : double(dt);
        DeviceClock::getInstance().advance(exact);
        scheduler_->beginFrame();
        actions_->beginFrame();
        scheduler_->update(dt);
        actions_->update(dt);
    }
    drawScene();
    AutoreleasePool::getInstance().drain();
}

void Director::drawScene() {
    if (!renderer_ || !running_) return;
    renderer_->beginFrame(Color4F(0, 0, 0, 1));
    // Copy: a camera may leave the scene while it is drawn through.
    std::vector<RefPtr<Camera>> cameras(running_->getCameras().begin(), running_->getCameras().end());
    // The cameras are sorted by depth; those below 0 draw beneath what the
    // default camera (depth 0) shows, the others over it.
    bool defaultDrawn = false;
    auto drawDefault = [&] {
        renderer_->setViewProjection(Camera::defaultViewProjection());
        running_->visit(*renderer_, Mat4{}, kCameraFlagDefault);
        defaultDrawn = true;
    };
    for (auto& camera : cameras) {
        if (!defaultDrawn && camera->getDepth() >= 0) drawDefault();
        if (!camera->isVisible()) continue;
        renderer_->setViewProjection(camera->getViewProjectionMatrix());
        running_->visit(*renderer_, Mat4{}, camera->getCameraFlag());
    }
    if (!defaultDrawn) drawDefault();
    renderer_->endFrame();
}

}  // namespace engine
