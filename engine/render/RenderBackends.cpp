/*
 * Creates GL renderers, either on a hidden SDL window or on a context the caller already has, and
 * reads their frames back for screenshots. The off-screen path starts SDL video, builds window,
 * context and renderer in that order, and retries on a real display if its own choice of driver
 * failed. Once built, the off-screen renderer owns its window and context and tears them down in
 * reverse. Screenshots pass through readFramePixels, which turns GL's bottom-up rows into top-down
 * ones.
 */
#include "engine/render/RenderBackends.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/PngImage.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/SdlGlAttributes.h"

namespace engine {

namespace {

/// The GL backend on a hidden SDL window of its own. SDL's off-screen
/// video driver gives an EGL surface on Mesa without any display server.
class OffscreenGLRenderer : public GLRenderer {
public:
    // Takes ownership of window and context, which the destructor frees.
    OffscreenGLRenderer(int width, int height, SDL_Window* window, SDL_GLContext context, bool keepPixels)
        : GLRenderer(width, height, keepPixels), window_(window), context_(context) {}
    ~OffscreenGLRenderer() override {
        // Another renderer's context may be current by now, and GL deletes act on the current one,
        // so this context is bound before its objects are released.
        SDL_GL_MakeCurrent(window_, context_);
        destroyGL();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    // GL objects must go while the context is current; the base destructor
    // runs later, so it finds nothing left to do.
    void destroyGL() { releaseGLObjects(); }
};

std::unique_ptr<Renderer> makeOffscreen(int width, int height, std::string& error, bool keepPixels);

}  // namespace

std::unique_ptr<Renderer> createOffscreenGLRenderer(int width, int height, std::string& error, bool keepPixels) {
    if (width <= 0 || height <= 0) {
        error = "bad frame size";
        return nullptr;
    }
    // True when this call picked the driver itself. Only then may it switch to another one below;
    // a driver set by the caller is kept, and its failure is final.
    bool chosenHere = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Off-screen unless the caller chose a driver: no window appears and
        // no display server is needed.
        if (!std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            chosenHere = true;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            if (!chosenHere) return nullptr;
        }
    }
    // A failed start with our own driver choice also arrives here, giving a null renderer and
    // leaving the reason in error for the retry.
    std::unique_ptr<Renderer> renderer = SDL_WasInit(SDL_INIT_VIDEO) ? makeOffscreen(width, height, error, keepPixels) : nullptr;
    if (!renderer && chosenHere && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) {
        // This SDL has no usable off-screen GL: a hidden window on the
        // display (Xvfb works) does as well.
        std::string first = error;
        // SDL reads the driver variable when video starts, so video is shut down and the variable
        // removed before starting again; SDL then picks a driver for the display.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) renderer = makeOffscreen(width, height, error, keepPixels);
        if (!renderer) error = first + "; on the display: " + error;
    }
    return renderer;
}

namespace {

std::unique_ptr<Renderer> makeOffscreen(int width, int height, std::string& error, bool keepPixels) {
    // SDL applies GL attributes when the window and context are created, so they are requested
    // first.
    gl::requestGles2Context();
    SDL_Window* window = SDL_CreateWindow("My Game", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("GL context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Requested attributes are not guaranteed, so the size actually obtained is checked. Nested
    // clipping of up to 8 levels relies on 8 bits.
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (stencil < 8) {
        error = "the GL context has no 8-bit stencil buffer";
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return nullptr;
    }
    auto renderer = std::make_unique<OffscreenGLRenderer>(width, height, window, context, keepPixels);
    // The renderer already owns window and context, so a failed init frees both through its
    // destructor.
    if (!renderer->init(error)) return nullptr;
    return renderer;
}

}  // namespace

// Leaves the context to the caller and passes false for keepPixels.
std::unique_ptr<Renderer> createGLRendererForCurrentContext(int width, int height, std::string& error) {
    auto renderer = std::make_unique<GLRenderer>(width, height, false);
    if (!renderer->init(error)) return nullptr;
    return renderer;
}

Color4B FramePixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows are stored top first while y counts upwards, so y is flipped. In a frame 3 wide and 4
    // high, (1, 0) is in row 3 and starts at byte (3 * 3 + 1) * 4 = 40. Points outside gave
    // transparent black above.
    size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

FramePixels readFramePixels(Renderer& renderer) {
    FramePixels frame;
    auto* gl = dynamic_cast<GLRenderer*>(&renderer);
    if (!gl) return frame;
    // Draws still queued would be missing from the pixels, so they are sent first.
    gl->flush();
    std::vector<uint8_t> bottomUp = gl->readPixels();
    frame.width = gl->getPixelWidth();
    frame.height = gl->getPixelHeight();
    frame.rgba.resize(bottomUp.size());
    size_t row = size_t(frame.width) * 4;
    // Copies whole rows in reverse order: with height 3, GL's row 0 becomes row 2. readPixels must
    // return width * height * 4 bytes for this to stay in bounds.
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(bottomUp.data() + size_t(y) * row, row, frame.rgba.data() + size_t(frame.height - 1 - y) * row);
    return frame;
}

bool saveScreenshot(Renderer& renderer, const std::string& path, std::string& error) {
    if (renderer.isNull()) {
        error = "screenshots need the GL backend (--render gl)";
        return false;
    }
    FramePixels frame = readFramePixels(renderer);
    // Catches a renderer that is neither null nor GL, for which readFramePixels returns an empty
    // frame.
    if (frame.rgba.empty()) {
        error = "this renderer cannot read its frame back";
        return false;
    }
    // The screen shows the frame opaque; so does the picture.
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    return writePng(path, frame.width, frame.height, frame.rgba.data(), error);
}

}  // namespace engine
