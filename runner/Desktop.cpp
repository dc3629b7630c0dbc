// The desktop program: a window, the real clock, the mouse as the finger.
#include "runner/Desktop.h"

#include <algorithm>
#include <cstdio>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/DesktopWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "platform/SimulatedJavaSide.h"
#include "runner/SceneRegistry.h"

namespace runner {

namespace {

constexpr float kDesignWidth = 800;
// A frame that took longer than this (a debugger stop, a dragged window) is
// counted as this long, so timers do not race to catch up.
constexpr double kLongestFrame = 0.25;

// Window pixels (y down) to design points (y up) with the fixed-width fit.
engine::Vec2 toDesign(const engine::DesktopWindow& window, engine::Vec2 pixel) {
    float scale = kDesignWidth / float(std::max(1, window.getPixelWidth()));
    return {pixel.x * scale, (float(window.getPixelHeight()) - pixel.y) * scale};
}

}  // namespace

int runDesktop(const Options& options) {
    std::string error;
    auto window = engine::DesktopWindow::open(AppDelegate::kWindowTitle, options.width, options.height, error);
    if (!window) {
        std::fprintf(stderr, "bubble: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    engine::AudioEngine::getInstance().init(engine::AudioEngine::Backend::Mixer);
    // No Java side on the desktop: adverts show a placeholder, a rewarded
    // video "plays" for a few seconds, then answers, and a social login
    // succeeds after a second.
    SimulatedJavaSide::install(SimulatedJavaSide::Mode::Desktop);
    // Loads finish when they finish: the desktop never waits for a decode.
    engine::TextureCache::getInstance().setDeterministicAsync(false);

    engine::Director& director = engine::Director::getInstance();
    director.setRenderer(&window->getRenderer());
    director.setFrameSize(engine::Size(float(window->getPixelWidth()), float(window->getPixelHeight())));
    engine::Application* app = engine::Application::getInstance();
    if (!app || !app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "bubble: the game did not start\n");
        return 1;
    }
    if (!applyFirstScene(options, error)) {
        std::fprintf(stderr, "bubble: %s\n", error.c_str());
        return 2;
    }

    engine::EventDispatcher& events = director.getEventDispatcher();
    bool running = true, focused = true;
    double last = engine::DesktopWindow::now();
    while (running) {
        engine::WindowEvent e;
        // In the background the frame loop stops: wait for the window instead.
        while (window->pollEvent(e, !focused && running)) {
            using T = engine::WindowEvent::Type;
            switch (e.type) {
                case T::Quit: running = false; break;
                case T::Resized:
                    director.setFrameSize(engine::Size(float(e.width), float(e.height)));
                    break;
                case T::TouchBegan:
                    events.dispatchTouch(engine::TouchPhase::Began, e.touchId, toDesign(*window, e.pixel));
                    break;
                case T::TouchMoved:
                    events.dispatchTouch(engine::TouchPhase::Moved, e.touchId, toDesign(*window, e.pixel));
                    break;
                case T::TouchEnded:
                    events.dispatchTouch(engine::TouchPhase::Ended, e.touchId, toDesign(*window, e.pixel));
                    break;
                case T::TouchCancelled:
                    events.dispatchTouch(engine::TouchPhase::Cancelled, e.touchId, toDesign(*window, e.pixel));
                    break;
                case T::BackPressed: events.dispatchKey(engine::KeyCode::BACK, true); break;
                case T::BackReleased: events.dispatchKey(engine::KeyCode::BACK, false); break;
                case T::ToggleFullscreen: window->setFullscreen(!window->isFullscreen()); break;
                case T::FocusLost:
                    if (focused) {
                        focused = false;
                        events.cancelAllTouches();
                        app->applicationDidEnterBackground();
                    }
                    break;
                case T::FocusGained:
                    if (!focused) {
                        focused = true;
                        app->applicationWillEnterForeground();
                        last = engine::DesktopWindow::now();  // the pause is not game time
                    }
                    break;
            }
            if (!running) break;
        }
        if (!running) break;
        if (!focused) continue;

        // Frames every 1/60 s: a display faster than 60 Hz (or none with
        // vsync) waits out the rest of the interval; a 60 Hz vsync already
        // takes that long, and a couple of milliseconds are left to it so a
        // frame does not miss its refresh.
        double interval = director.getAnimationInterval();
        double wait = interval - (engine::DesktopWindow::now() - last) - (window->hasVsync() ? 0.002 : 0);
        if (wait > 0) engine::DesktopWindow::sleepSeconds(wait);
        double now = engine::DesktopWindow::now();
        double dt = std::min(now - last, kLongestFrame);
        last = now;
        director.mainLoop(static_cast<float>(dt));
        window->present();
        if (!director.getRunningScene()) running = false;
    }
    app->applicationWillTerminate();
    director.end();
    director.setRenderer(nullptr);
    engine::AudioEngine::getInstance().shutdown();
    return 0;
}

}  // namespace runner
