#pragma once

#include <functional>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

/// Runs frames and holds the running scene. Scenes are only run and replaced;
/// a replacement takes effect at the start of the next frame.
class Director {
public:
    static Director& getInstance();

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    /// Makes a pending replacement take effect now (tests and the driver).
    void applyPendingScene();

    /// Design resolution with the fixed-width fit: the visible width is the
    /// design width, the visible height follows the frame's aspect.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionWidth(float width);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return getVisibleSize(); }
    /// Points to pixels of the frame.
    float getContentScale() const;

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    /// One frame: timers, actions, then drawing (input is delivered before).
    void mainLoop(float dt);
    /// Total virtual time run through mainLoop.
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return frames_; }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actions_; }
    EventDispatcher& getEventDispatcher() { return *events_; }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// Draws the running scene once (the frame loop calls it).
    void drawScene();

    /// Ends the running scene (exit callbacks) and drops it.
    void end();
    bool isPaused() const { return paused_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }

private:
    Director();
    ~Director();
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    Renderer* renderer_ = nullptr;
    Size frameSize_{800, 1280};
    float designWidth_ = 800;
    double interval_ = 1.0 / 60.0;
    double totalTime_ = 0;
    uint64_t frames_ = 0;
    bool paused_ = false;
};

}  // namespace engine
