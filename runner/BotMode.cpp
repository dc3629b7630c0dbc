/*
 * Lets the bot play one level by stepping the headless driver, then writes the outcome as a JSON
 * line. A missing level takes the same way out, so the driver is shut down in both cases.
 */
#include "runner/BotMode.h"

#include <sstream>
#include <string>

#include "runner/Startup.h"
#include "tools/bot/LevelBot.h"

namespace runner {

int runBotMode(const Options& options, HeadlessDriver& driver, std::FILE* out) {
    int code = 0;
    std::string line;
    if (!options.level) {
        line = "{\"ok\":false,\"error\":\"--bot plays the level given by --level N\"}";
        code = 1;
    } else {
        bot::LevelBot player;
        // Each step the bot asks for is one frame of game time.
        bot::BotResult result = player.play([&driver] { driver.advance(1.0 / HeadlessDriver::kFramesPerSecond); });
        result.seed = options.seed.value_or(kDefaultHeadlessSeed);
        if (result.level == 0) result.level = *options.level;
        line = result.toJson();
        if (!result.error.empty()) code = 1;
    }
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
    // No requests follow: an empty input ends the driver as a quit does.
    std::istringstream none;
    int quitCode = driver.run(none);
    // A failed play outranks the driver's own code.
    return code != 0 ? code : quitCode;
}

}  // namespace runner
