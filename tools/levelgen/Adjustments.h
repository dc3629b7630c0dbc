#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

// Per-level changes fed back from play-testing or the level bot's report.
// Each field left empty keeps the generator's own choice.
struct LevelAdjustment {
    std::optional<int> steps;      // step budget, replaces the estimate
    int stepsDelta = 0;            // added to the budget after the rest
    std::optional<int> colours;    // number of colours, 3..6
    std::optional<int> rows;       // layout depth, 4..60
    int rowsDelta = 0;             // added to the layout depth
    std::optional<std::array<int, 3>> stars; // thresholds, replace the estimate
    int starPercent = 100;         // scales the estimated thresholds
    int reroll = 0;                // draws a different layout for the level
};

using Adjustments = std::map<int, LevelAdjustment>;

// Reads the adjustments file. Lines look like
//   level=37 steps=32 colours=4 stars=1500,3200,5000
//   level=41-80 starPercent=110
// with '#' starting a comment. Throws std::runtime_error naming the file and
// line of the first malformed entry, so a bad report never half-applies.
Adjustments readAdjustments(const std::string& path);
Adjustments parseAdjustments(const std::string& text, const std::string& sourceName);
