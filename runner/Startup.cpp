#include "runner/Startup.h"

#include "runner/OutputPath.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/base/DeviceClock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#ifndef BUBBLE_CONTENT_DIR
#error "BUBBLE_CONTENT_DIR names the content tree made by the build"
#endif

namespace runner {

namespace {

uint32_t clockSeed() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
               std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(now ^ (now >> 32));
}

}  // namespace

bool setUpEngine(const Options& options, std::string& error) {
    // The desktop program's terminal shows only what went wrong; the whole
    // debug log is one --verbose (or --log FILE) away. The headless driver's
    // standard error is its debug log.
    engine::setTerminalLogLevel(options.headless || options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    if (options.logFile && !checkOutputPath(*options.logFile, ".log", true, error)) return false;
    if (options.logFile && !engine::setLogFile(*options.logFile)) {
        error = "cannot write the log file '" + *options.logFile + "'";
        return false;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setBuiltContentRoot(BUBBLE_CONTENT_DIR);
    for (const std::string& dir : options.contentDirs) files.addContentRoot(dir);

    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    std::string storePath = options.store.value_or("");
    if (!store.open(storePath)) {
        std::string where = storePath.empty() ? engine::KeyValueStore::defaultPath() : storePath;
        // A script that named its store must not play on without it; a player
        // whose default folder is unusable still gets a game, only not a saved one.
        if (options.headless && options.store) {
            error = "cannot open the store '" + where + "'";
            return false;
        }
        // Said on the terminal whatever the log settings: the player must know.
        std::fprintf(stderr, "bubble: warning: cannot open the store '%s'; progress will not be kept this time\n",
                     where.c_str());
    }

    engine::seedRandom(options.seed ? *options.seed : options.headless ? kDefaultHeadlessSeed : clockSeed());

    engine::DeviceClock& clock = engine::DeviceClock::getInstance();
    if (options.clock) {
        clock.setFromString(*options.clock);
    } else if (options.headless) {
        // The driver's clock is virtual from the start: it begins at the real
        // local time and then moves only with the frames.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        clock.setLocalTime(local);
    }
    return true;
}

}  // namespace runner
