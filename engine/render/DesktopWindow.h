#pragma once

#include <memory>
#include <string>

#include "engine/base/Types.h"

namespace engine {

class Renderer;

/// What the desktop window reports, already in the engine's terms. Touch
/// positions are window pixels with y downwards, as the window gives them.
struct WindowEvent {
    enum class Type {
        Quit, Resized, TouchBegan, TouchMoved, TouchEnded, TouchCancelled,
        BackPressed, BackReleased, ToggleFullscreen, FocusLost, FocusGained,
    };
    Type type = Type::Quit;
    int touchId = 0;       // 0 for the mouse; real fingers count from 1
    Vec2 pixel;            // window pixels, y down
    int width = 0, height = 0;  // Resized: the new drawable size
};

/// The desktop program's window: resizable, with an OpenGL ES 2.0 context
/// (8-bit RGBA, 24-bit depth, 8-bit stencil) and the GL renderer on it. The
/// mouse is one finger (id 0); real touch devices give touches of their own
/// and do not also move the mouse. Escape, Backspace and the Android back
/// key are the back key; F11 asks for fullscreen.
class DesktopWindow {
public:
    /// nullptr with a reason when no window or GL context can be made.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, int width, int height, std::string& error);
    ~DesktopWindow();

    /// The next pending event; false when there is none. With wait, blocks
    /// until one comes (used while the game is in the background).
    bool pollEvent(WindowEvent& event, bool wait = false);
    Renderer& getRenderer();
    /// Shows the frame drawn since the last call.
    void present();
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen_; }
    /// Whether presenting waits for the display's refresh.
    bool hasVsync() const { return vsync_; }
    int getPixelWidth() const;
    int getPixelHeight() const;
    /// Seconds of a monotonic real clock.
    static double now();
    static void sleepSeconds(double seconds);

    class Impl;

private:
    DesktopWindow();
    std::unique_ptr<Impl> impl_;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace engine
