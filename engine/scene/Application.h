#pragma once

namespace engine {

/// The application callbacks the platform calls. The game's application
/// object derives from this; there is one per process.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    /// Runs once before the process ends (the destruction callback).
    virtual void applicationWillTerminate() {}
};

}  // namespace engine
