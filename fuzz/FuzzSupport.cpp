#include "fuzz/FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Ref.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace fuzz {

void setUpEngine() {
    // What the previous input made and handed to the pool goes now, as at the
    // end of a frame: a long run must not grow by every input.
    engine::AutoreleasePool::getInstance().drain();
    static bool done = false;
    if (done) return;
    done = true;
    // Every bad input logs a line; keep them off the fuzzer's own output.
    engine::setLogCapture(false);
    engine::setLogFile("/dev/null");
    static engine::NullRenderer renderer;
    engine::Director& director = engine::Director::getInstance();
    director.setRenderer(&renderer);
    director.setFrameSize(engine::Size(800, 1280));
    director.setDesignResolutionWidth(800);
    director.runWithScene(engine::Scene::create());
    director.applyPendingScene();
    engine::FileUtils::getInstance().addContentRoot(scratchRoot());
    // Requests may write the store: it lives in the scratch folder too.
    engine::KeyValueStore::getInstance().open(scratchRoot() + "/store.db");
}

const std::string& scratchRoot() {
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bubble-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return std::string(made ? made : "/tmp");
    }();
    return root;
}

void writeScratch(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(scratchRoot()) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
