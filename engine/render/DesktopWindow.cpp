/*
 * Opens an SDL window with a GL context and a renderer on it, and turns SDL's events into the
 * engine's own. open builds the parts in order (video subsystem, window, context, renderer), and
 * Impl takes them down in reverse, also when open gives up halfway. pollEvent skips events the
 * engine has no use for and reports mouse and finger positions alike in drawable pixels. It also
 * keeps the renderer's size in step with the window, and the pixel size getters read that size
 * from the renderer.
 */
#include "engine/render/DesktopWindow.h"

#include <SDL.h>

#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/SdlGlAttributes.h"

namespace engine {

class DesktopWindow::Impl {
public:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GLRenderer> renderer;
    // Set while a left press is being reported as a touch; motion and release count only then.
    bool mouseDown = false;

    // The renderer goes first, with its context current, because GL objects can only be deleted
    // through a live context. Null checks cover an open that failed partway.
    ~Impl() {
        if (renderer) {
            SDL_GL_MakeCurrent(window, context);
            renderer.reset();
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}
DesktopWindow::~DesktopWindow() = default;

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, int width, int height,
                                                   std::string& error) {
    // Touch screens send their own events; without this SDL would also move
    // the mouse and one finger would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only after the subsystem started, since destroying Impl quits it. From here on an early
    // return releases whatever exists so far.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    // A phone-shaped window taller than the screen would be cut off: shrink
    // it, keeping its shape, to most of the display's height.
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && height > mode.h * 85 / 100) {
        // Width is scaled while height still holds the old value. On a display 1080 high the limit
        // is 918, so a 1080x1920 request becomes 516x918.
        width = width * (mode.h * 85 / 100) / height;
        height = mode.h * 85 / 100;
    }
    // SDL reads GL attributes when it creates the window and context, so they must be requested
    // before both.
    gl::requestGles2Context();
    w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl_->window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) {
        error = std::string("GL context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // SDL returns 0 when it accepts the interval; a driver that refuses leaves vsync_ false, which
    // tells the caller that present does not pace the frames.
    w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    int pw = 0, ph = 0;
    // On a high-DPI display the drawable has more pixels than the window has units, and the
    // renderer needs the pixels.
    SDL_GL_GetDrawableSize(w->impl_->window, &pw, &ph);
    // One context for the whole run: textures need not keep their pixels.
    w->impl_->renderer = std::make_unique<GLRenderer>(pw, ph, false);
    if (!w->impl_->renderer->init(error)) return nullptr;
    return w;
}

Renderer& DesktopWindow::getRenderer() { return *impl_->renderer; }

void DesktopWindow::present() { SDL_GL_SwapWindow(impl_->window); }

void DesktopWindow::setFullscreen(bool fullscreen) {
    // The flag follows only a switch that SDL accepted, so isFullscreen stays true to the window
    // after a failure. The desktop variant keeps the display's current mode.
    if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

int DesktopWindow::getPixelWidth() const { return impl_->renderer->getPixelWidth(); }
int DesktopWindow::getPixelHeight() const { return impl_->renderer->getPixelHeight(); }

double DesktopWindow::now() {
    // The counter starts at an arbitrary point, so only differences between two calls mean
    // anything.
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void DesktopWindow::sleepSeconds(double seconds) {
    // Whole milliseconds only: 0.0167 s sleeps for 16 ms, the fraction being cut off. Zero and
    // negative times return at once.
    if (seconds > 0) SDL_Delay(Uint32(seconds * 1000));
}

bool DesktopWindow::pollEvent(WindowEvent& out, bool wait) {
    SDL_Event e;
    int drawableW = 0, drawableH = 0, windowW = 0, windowH = 0;
    for (;;) {
        // With wait set, false means that SDL_WaitEvent failed, not that the queue is empty.
        if (!(wait ? SDL_WaitEvent(&e) : SDL_PollEvent(&e))) return false;
        // Asked anew for each event, because a resize can change both sizes and their ratio
        // between two events.
        SDL_GL_GetDrawableSize(impl_->window, &drawableW, &drawableH);
        SDL_GetWindowSize(impl_->window, &windowW, &windowH);
        // Mouse positions are in window units; frames are in drawable pixels.
        float sx = windowW > 0 ? float(drawableW) / float(windowW) : 1;
        float sy = windowH > 0 ? float(drawableH) / float(windowH) : 1;
        switch (e.type) {
            case SDL_QUIT:
                out.type = WindowEvent::Type::Quit;
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The renderer is resized before the event is returned, so getPixelWidth and
                    // getPixelHeight already agree with it when the caller handles it.
                    impl_->renderer->setPixelSize(drawableW, drawableH);
                    out.type = WindowEvent::Type::Resized;
                    out.width = drawableW;
                    out.height = drawableH;
                    return true;
                }
                // Losing focus and being minimised can both arrive for one action, so the caller
                // may get FocusLost twice in a row; the same goes for FocusGained below.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    out.type = WindowEvent::Type::FocusLost;
                    return true;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    out.type = WindowEvent::Type::FocusGained;
                    return true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL made from a touch are dropped, as the finger events report
                // that touch already.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                impl_->mouseDown = true;
                out.type = WindowEvent::Type::TouchBegan;
                out.touchId = 0;
                out.pixel = Vec2(float(e.button.x) * sx, float(e.button.y) * sy);
                return true;
            case SDL_MOUSEMOTION:
                // A finger cannot hover, so motion without a held button is not reported.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
                out.type = WindowEvent::Type::TouchMoved;
                out.touchId = 0;
                out.pixel = Vec2(float(e.motion.x) * sx, float(e.motion.y) * sy);
                return true;
            case SDL_MOUSEBUTTONUP:
                // A release whose press was never reported is dropped, so the mouse's TouchEnded
                // always has a TouchBegan before it.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !impl_->mouseDown) break;
                impl_->mouseDown = false;
                out.type = WindowEvent::Type::TouchEnded;
                out.touchId = 0;
                out.pixel = Vec2(float(e.button.x) * sx, float(e.button.y) * sy);
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                out.type = e.type == SDL_FINGERDOWN   ? WindowEvent::Type::TouchBegan
                           : e.type == SDL_FINGERUP   ? WindowEvent::Type::TouchEnded
                                                      : WindowEvent::Type::TouchMoved;
                // Finger ids are 64-bit and arbitrary; keep them clear of the mouse's 0.
                out.touchId = 1 + int(uint64_t(e.tfinger.fingerId) % 0x7ffffffe);
                // SDL gives finger positions as fractions of the window, so they scale by the
                // drawable size: 0.5 across 1080 pixels is 540. The mouse's sx and sy do not
                // apply.
                out.pixel = Vec2(e.tfinger.x * float(drawableW), e.tfinger.y * float(drawableH));
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                bool down = e.type == SDL_KEYDOWN;
                if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                    // A held key repeats its down event; only the first counts as a press. The
                    // break leaves the switch, and the loop goes on to the next event.
                    if (down && e.key.repeat) break;
                    out.type = down ? WindowEvent::Type::BackPressed : WindowEvent::Type::BackReleased;
                    return true;
                }
                // Only the first down event asks for the switch, so holding F11 does not flip the
                // window back and forth.
                if (k == SDLK_F11 && down && !e.key.repeat) {
                    out.type = WindowEvent::Type::ToggleFullscreen;
                    return true;
                }
                break;
            }
            default:
                break;
        }
        wait = false;  // something came; don't block again for ignored events
    }
}

}  // namespace engine
