#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

/// The command line of `bubble`, shared by the desktop program and the
/// headless driver.
struct Options {
    bool headless = false;
    std::optional<uint32_t> seed;
    std::optional<std::string> clock;      // "YYYY-MM-DDTHH:MM:SS"
    std::optional<std::string> store;      // store file
    std::vector<std::string> contentDirs;  // in front of the built content
    int width = 800, height = 1280;        // frame size in pixels
    std::string render = "null";           // "null" | "gl" (headless only)
    std::optional<int> level;              // --level N
    std::string scene = "title";           // "title" | "map" | "empty"
    std::optional<std::string> logFile;
    bool verbose = false;                  // --verbose: the whole debug log on the terminal
    bool bot = false;                      // --bot: the level bot plays
    bool playthrough = false;              // --playthrough: a player plays the game through its screens
    int levelsFrom = 1, levelsTo = 280;    // --levels A-B of a playthrough
    bool levelsGiven = false;
    std::string player = "strong";         // --player of a playthrough
    bool help = false;                     // --help: print the usage and stop
};

/// Parses argv; on a bad option returns nullopt and sets error.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

/// The usage text printed by --help and after a bad option.
const char* usageText();

}  // namespace runner
