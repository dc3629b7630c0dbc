#pragma once

#include "engine/scene/Application.h"

namespace engine {
class Scene;
}

/// The application object: answers the platform's application callbacks.
/// There is one per process (engine::Application::getInstance()).
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    /// Sets the design resolution and frame interval and runs the first scene.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop while the app is in the background.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;

    /// Whether the normal first scene (the start-up loading scene) exists in
    /// this build. Until it does, launch runs an empty placeholder scene.
    static bool hasStartupScene();

    /// The design width of every screen; the visible height follows the
    /// frame's aspect (fixed-width fit).
    static constexpr float kDesignWidth = 800;
    static constexpr double kFrameInterval = 1.0 / 60.0;

private:
    /// The start-up loading scene; nullptr while it is not built yet.
    static engine::Scene* createStartupScene();
};
