#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/bot/LevelSummary.h"
#include "tools/levelgen/TargetCurve.h"

namespace levelcheck {

using bot::LevelSummary;

/// Both players' runs of one level, against the level's target.
struct LevelRow {
    int level = 0;
    int section = 0;
    int goalType = 0;
    CurvePoint target;
    LevelSummary strong, model;
    LevelSummary boosted;  // the strong bot with one of each booster
    std::vector<int> strongWinSteps, modelWinSteps;  // the budget each win needed, sorted
    std::vector<int> strongWinShots, modelWinShots;  // shots each win took, sorted
    std::vector<std::pair<int, int>> strongWins;     // (budget needed, steps used) of each win, sorted
    // The strong bot's runs split into the lower and the upper half of the
    // seeds played: its wins as in strongWins, and the runs in each half.
    std::array<std::vector<std::pair<int, int>>, 2> strongWinsByHalf;
    std::array<int, 2> strongRunsByHalf{};
    std::vector<int> modelWinScores;                 // sorted
    std::string note;  // what the tuning loop wrote beside the level's adjustments
    /// The strong bot wins at least nine seeds in ten.
    bool solvable() const { return strong.runs > 0 && strong.wins * 10 >= strong.runs * 9; }
    /// The player model's win rate less the target, in points.
    double miss() const { return 100.0 * model.winRate() - target.rate; }
};

struct Report {
    std::vector<bot::BotResult> results;
    std::vector<LevelRow> rows;
    std::string command, note;
    double wallSeconds = 0;
    int jobs = 0;
};

/// The comments the tuning loop leaves after a level's adjustments
/// ("level=13 steps=23  # budget capped ..."), by level.
std::map<int, std::string> readTuningNotes(const std::string& adjustmentsPath);

Report buildReport(const std::vector<bot::BotResult>& results, const TargetCurve& curve,
                   const std::map<int, std::string>& notes = {});

/// The report files: levels.csv (one row per level), runs.csv (one row per
/// run), summary.md, stars-adjustments.txt (lines for the level
/// generator's adjustments file) and chart.png. False with a reason when a
/// file cannot be written.
bool writeReport(const std::string& dir, const Report& report, std::string& error);

/// Why a level misses its target by more than ten points, as far as the
/// runs tell; empty when it does not.
std::string missReason(const LevelRow& row);

/// The chart: the player model's win rate against the target curve, and
/// the steps both players used against the budget.
bool drawChart(const std::string& path, const Report& report, std::string& error);

}  // namespace levelcheck
