#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

/// The GL backend on an off-screen surface of width x height pixels (SDL's
/// off-screen video driver or EGL with Mesa), for the headless driver.
/// nullptr with a reason in error when no GL context can be made.
std::unique_ptr<Renderer> createOffscreenGLRenderer(int width, int height, std::string& error);

/// Writes the last drawn frame as PNG. False with a reason for the null
/// backend or when the file cannot be written.
bool saveScreenshot(Renderer& renderer, const std::string& path, std::string& error);

}  // namespace engine
