// bubble: the desktop program, or with --headless the driver of the
// automation protocol.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/LevelContent.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "runner/BotMode.h"
#include "runner/Desktop.h"
#include "runner/HeadlessDriver.h"
#include "runner/Options.h"
#include "runner/Playthrough.h"
#include "runner/SceneRegistry.h"
#include "runner/Startup.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "bubble: %s\n", message.c_str());
    return code;
}

// Standard output belongs to the protocol alone. Its descriptor is kept for
// the answers and descriptor 1 is pointed at standard error, so a stray print
// from any library lands in the log stream, never among the answers.
std::FILE* takeStdoutForProtocol() {
    std::fflush(stdout);
    int protocolFd = dup(STDOUT_FILENO);
    if (protocolFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return nullptr;
    return fdopen(protocolFd, "w");
}

int runHeadless(const runner::Options& options) {
    std::FILE* out = takeStdoutForProtocol();
    if (!out) return fail(kExitFailure, "cannot set up the protocol's standard output");

    engine::AudioEngine::getInstance().init(engine::AudioEngine::Backend::Null);

    std::unique_ptr<engine::Renderer> renderer;
    if (options.render == "gl") {
        std::string error;
        // One context for the driver's life: pictures need not stay in
        // memory once GL has them.
        renderer = engine::createOffscreenGLRenderer(options.width, options.height, error, false);
        if (!renderer) return fail(kExitFailure, "--render gl: " + error);
    } else {
        renderer = std::make_unique<engine::NullRenderer>();
    }
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)));

    runner::HeadlessDriver driver(std::move(renderer), out);
    engine::Application::getInstance()->applicationDidFinishLaunching();
    std::string error;
    if (!runner::applyFirstScene(options, error)) return fail(kExitUsage, error);
    int code = options.playthrough ? runner::runPlaythrough(options, driver, out)
               : options.bot          ? runner::runBotMode(options, driver, out)
                                      : driver.run(std::cin);
    std::fclose(out);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = runner::parseOptions(argc, argv, error);
    if (!options) {
        // One line: what is wrong, and where the options are listed.
        std::fprintf(stderr, "bubble: %s (bubble --help lists them)\n", error.c_str());
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(runner::usageText(), stdout);
        return 0;
    }

    runner::registerGameScenes();
    if (!runner::checkFirstSceneAvailable(*options, error)) return fail(kExitUsage, error);
    if (!runner::setUpEngine(*options, error)) return fail(kExitUsage, error);
    // The pictures decode on the loader's threads while the scenes are built.
    if (options->level) LevelContent::queueStartPictures(*options->level);
    if (!runner::checkLevelHasLayout(*options, error)) return fail(kExitUsage, error);

    // The application object lives for the whole process; the platform's
    // callbacks reach it through engine::Application::getInstance(). The
    // desktop program makes its window and renderer, then calls the launch
    // callback and runner::applyFirstScene() itself, as runHeadless() does.
    AppDelegate app;
    return options->headless ? runHeadless(*options) : runner::runDesktop(*options);
}
