/*
 * Plays the game from a chosen first level to a chosen last one and prints the outcome as a single
 * JSON line. The store is first brought up to the starting level, then the player is stepped until
 * it stops, with the SDK calls read after each successful step to count requests for videos. The
 * summary combines the player's tally, the controls' clocks and the store, so it is built before
 * the driver is shut down.
 */
#include "runner/Playthrough.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"
#include "runner/PlaythroughControls.h"
#include "runner/PlaythroughPlayer.h"
#include "runner/Startup.h"

namespace runner {

namespace {

// Control characters become spaces, which keeps the summary on one line. The cast matters where
// char is signed: bytes of UTF-8 text from 0x80 up would be negative and be blanked as well.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return out;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

/// A store that has not reached level A yet: the levels before it are
/// written as won with one star, as a script would set them, so that a run
/// can begin at A. Returns how many levels were written.
int skipToFirstLevel(PlaythroughControls& controls, int first) {
    // With a stored level of 0 and a first level of 5, levels 1 to 4 get a star, CURR_LEVEL
    // becomes 4 and the result is 4.
    const int curr = engine::KeyValueStore::getInstance().getIntegerForKey(StoreKey::CURR_LEVEL, 0);
    int written = 0;
    for (int level = curr + 1; level < first; ++level) {
        controls.request("{\"op\":\"store_set\",\"key\":\"LEVEL_" + std::to_string(level) +
                         "_STAR\",\"type\":\"int\",\"value\":1}");
        ++written;
    }
    // A store already at first - 1 or beyond is left untouched, so its progress is never set back.
    if (written > 0) {
        controls.request("{\"op\":\"store_set\",\"key\":\"CURR_LEVEL\",\"type\":\"int\",\"value\":" +
                         std::to_string(first - 1) + "}");
    }
    return written;
}

// The JSON is put together by hand, so free text must go through escaped(). The player's name goes
// in as it is because parseOptions accepts only "model" and "strong".
std::string summary(const Options& options, PlaythroughPlayer& player, PlaythroughControls& controls) {
    PlaythroughTally& t = player.tally();
    const double calendar = player.calendarSeconds();
    std::ostringstream out;
    out << "{\"ok\":" << (player.reachedGoal() ? "true" : "false") << ",\"levels\":[" << options.levelsFrom << ","
        << options.levelsTo << "],\"seed\":" << options.seed.value_or(kDefaultHeadlessSeed) << ",\"player\":\""
        << options.player << "\",\"reached\":" << (player.reachedGoal() ? "true" : "false")
        << ",\"currLevel\":" << engine::KeyValueStore::getInstance().getIntegerForKey(StoreKey::CURR_LEVEL, 0)
        << ",\"levelsWon\":" << t.levelsWon << ",\"attempts\":" << t.attempts << ",\"defeats\":" << t.defeats
        << ",\"livesSpent\":" << t.livesSpent << ",\"refillWaits\":" << t.refillWaits
        << ",\"refillWaitSeconds\":" << t.refillWaitSeconds << ",\"coinsEarned\":" << t.coinsEarned
        << ",\"coinsSpent\":" << t.coinsSpent << ",\"boostersEarned\":" << t.boostersEarned
        << ",\"boostersUsed\":" << t.boostersUsed << ",\"movesBought\":" << t.movesBought
        << ",\"videosAsked\":" << t.videosAsked << ",\"guidesSeen\":" << t.guidesSeen
        << ",\"dailyRewards\":" << t.dailyRewards << ",\"spins\":" << t.spins << ",\"titleVisits\":" << t.titleVisits
        << ",\"skipped\":" << t.skipped << ",\"playSeconds\":" << number(controls.playSeconds())
        << ",\"calendarSeconds\":" << number(calendar) << ",\"calendarDays\":" << number(calendar / 86400.0)
        << ",\"endClock\":\"" << PlaythroughControls::clockText() << "\"";
    // The place and reason appear only when the goal was missed, so a reader must not expect them
    // on success.
    if (!player.reachedGoal()) {
        out << ",\"where\":\"" << escaped(player.where()) << "\",\"why\":\"" << escaped(player.why()) << "\"";
    }
    // Levels are written as bare arrays to keep the line short, and this list names their columns.
    // Its order must match the values written in the loop below.
    out << ",\"perLevelFields\":[\"level\",\"attempts\",\"stars\",\"playSeconds\",\"calendarSeconds\"],\"perLevel\":[";
    bool first = true;
    for (const PlaythroughLevel& level : t.perLevel) {
        out << (first ? "" : ",") << "[" << level.level << "," << level.attempts << "," << level.stars << ","
            << number(level.playSeconds) << "," << number(level.calendarSeconds) << "]";
        first = false;
    }
    out << "]}";
    return out.str();
}

}  // namespace

// The result is 1 when the goal was not reached, whatever the driver returns; otherwise it is the
// driver's own exit code.
int runPlaythrough(const Options& options, HeadlessDriver& driver, std::FILE* out) {
    PlaythroughControls controls(driver);
    const int skipped = skipToFirstLevel(controls, options.levelsFrom);
    // The seed falls back to the same default that summary() prints, so the reported seed is the
    // one the player received.
    PlaythroughPlayer player(controls, options.levelsTo, options.player == "model",
                             options.seed.value_or(kDefaultHeadlessSeed));
    player.tally().skipped = skipped;
    // Sampled after the skipped levels are written and before the first step.
    player.tally().sampleStore();
    while (player.step()) {
        std::vector<std::string> methods;
        rapidjson::Document calls = controls.request(R"({"op":"sdk_calls"})");
        // An answer without calls leaves the list empty, and the tally is still updated with it.
        if (calls.IsObject() && calls.HasMember("calls"))
            for (const auto& call : calls["calls"].GetArray()) methods.push_back(call["method"].GetString());
        player.tally().countVideoAsks(methods);
    }
    std::string line = summary(options, player, controls);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), out);
    // Flushed before the shutdown below, so the result is handed over even if that goes wrong.
    std::fflush(out);
    // No requests follow: an empty input ends the driver as a quit does.
    std::istringstream none;
    int quitCode = driver.run(none);
    return player.reachedGoal() ? quitCode : 1;
}

}  // namespace runner
