#pragma once

#include <array>
#include <vector>

#include "tools/bot/LevelBot.h"

namespace bot {

/// One player's runs of one level, summed up.
struct LevelSummary {
    int level = 0;
    int section = 0;  // map section, 1..7
    int goalType = 0;
    int runs = 0;
    int wins = 0;
    int stuck = 0;
    int errors = 0;
    int mispredicted = 0;
    int missed = 0;
    int stepsBudget = 0;
    double medianStepsUsed = 0;  // over the wins
    double meanStepsLeft = 0;    // over the wins
    int fewestShots = 0;         // shots of the quickest win; 0 without a win
    double meanStars = 0;        // over the wins, by the level's current thresholds
    int minWinScore = 0, medianWinScore = 0, bestWinScore = 0;
    std::array<int, 3> currentStars{};
    std::array<int, 3> proposedStars{};  // all 0 without a win
    double winRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
    bool passes() const { return runs > 0 && 2 * wins >= runs; }
};

/// Thresholds from the player model's winning scores: one star at its
/// lowest win (any win earns one anyway), three at the top quarter of its
/// wins, two halfway between; rounded down to hundreds and kept 100 apart.
/// All 0 without a win.
std::array<int, 3> proposeStars(std::vector<int> winningScores);

std::vector<LevelSummary> summarise(const std::vector<bot::BotResult>& results);

}  // namespace bot
