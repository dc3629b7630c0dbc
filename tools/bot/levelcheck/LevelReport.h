#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/bot/LevelBot.h"

namespace levelcheck {

/// The bot's runs of one level, summed up.
struct LevelSummary {
    int level = 0;
    int section = 0;  // map section, 1..7
    int goalType = 0;
    int runs = 0;
    int wins = 0;
    int stuck = 0;
    int errors = 0;
    int mispredicted = 0;
    int stepsBudget = 0;
    double medianStepsUsed = 0;  // over the wins
    double meanStepsLeft = 0;    // over the wins
    int minWinScore = 0, medianWinScore = 0, bestWinScore = 0;
    std::array<int, 3> currentStars{};
    std::array<int, 3> proposedStars{};  // all 0 without a win
    double winRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
    bool passes() const { return runs > 0 && 2 * wins >= runs; }
};

/// Thresholds from the winning scores: one star at any win, two at the
/// median win, three near the best; rounded down to hundreds and kept increasing.
std::array<int, 3> proposeStars(std::vector<int> winningScores);

std::vector<LevelSummary> summarise(const std::vector<bot::BotResult>& results);

/// The report files: levels.csv (one row per level), runs.csv (one row per
/// run), summary.md, stars-adjustments.txt (lines for the level
/// generator's adjustments file) and chart.png. False with a reason when a
/// file cannot be written.
bool writeReport(const std::string& dir, const std::vector<bot::BotResult>& results,
                 const std::vector<LevelSummary>& levels, const std::string& command, const std::string& note, double wallSeconds,
                 int jobs, std::string& error);

/// The chart: win rate and steps used per level.
bool drawChart(const std::string& path, const std::vector<LevelSummary>& levels, std::string& error);

}  // namespace levelcheck
