#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// The GL backend on an off-screen surface of width x height pixels (SDL's
/// off-screen video driver or EGL with Mesa), for the headless driver and
/// screenshot tests. nullptr with a reason in error when no GL context can
/// be made. The context stays current on the calling thread.
/// keepPixels keeps every texture's pixels after upload, so that a later
/// context can take them again (tests and benchmarks make several); a
/// program that draws with one context for its life drops them, as the
/// desktop window does, and holds each picture once.
std::unique_ptr<Renderer> createOffscreenGLRenderer(int width, int height, std::string& error, bool keepPixels = true);

/// The GL backend on the GL context current on this thread (the desktop
/// window's); the caller keeps the context alive longer than the renderer.
std::unique_ptr<Renderer> createGLRendererForCurrentContext(int width, int height, std::string& error);

/// Writes the last drawn frame as PNG. False with a reason for the null
/// backend or when the file cannot be written.
bool saveScreenshot(Renderer& renderer, const std::string& path, std::string& error);

/// Reads the last drawn frame back as RGBA rows, top row first. Empty for
/// the null backend.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// Pixel at (x, y) in frame pixels with y upwards from the bottom, as
    /// design points are.
    Color4B at(int x, int y) const;
};
FramePixels readFramePixels(Renderer& renderer);

}  // namespace engine
