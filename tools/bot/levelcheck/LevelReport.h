#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/bot/LevelSummary.h"

namespace levelcheck {

using bot::LevelSummary;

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
