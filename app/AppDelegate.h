#pragma once

#include "engine/scene/Application.h"

/// The application object: answers the platform's application callbacks.
/// There is one per process (engine::Application::getInstance()).
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    /// Sets the design resolution and frame interval, brings the lives up
    /// to date, starts the global tick and runs the start-up loading scene.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop while the app is in the background.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// Stores the lives' time, stops the global tick and drops the requests
    /// still waiting for a server.
    void applicationWillTerminate() override;

    /// The design width of every screen; the visible height follows the
    /// frame's aspect (fixed-width fit).
    static constexpr float kDesignWidth = 800;
    static constexpr double kFrameInterval = 1.0 / 60.0;
    /// The window's title where the program makes one.
    static constexpr const char* kWindowTitle = "My Game";
};
