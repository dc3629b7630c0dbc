#pragma once

#include <array>
#include <vector>

#include "tools/bot/LevelBot.h"

namespace bot {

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

/// Thresholds from the bot's winning scores: three stars at its best win,
/// two at its median win, one at its lowest; rounded down to hundreds and
/// kept 100 apart by lowering the lower ones, so that every win of the bot
/// earns a star and its best earns three. All 0 without a win.
std::array<int, 3> proposeStars(std::vector<int> winningScores);

std::vector<LevelSummary> summarise(const std::vector<bot::BotResult>& results);

}  // namespace bot
