// Placeholder until the GL backend lands; the headless driver reports that
// screenshots are not available yet.
#include "engine/render/RenderBackends.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenGLRenderer(int, int, std::string& error) {
    error = "the GL backend is not built yet";
    return nullptr;
}

bool saveScreenshot(Renderer&, const std::string&, std::string& error) {
    error = "screenshots need the GL backend (--render gl), which is not built yet";
    return false;
}

}  // namespace engine
