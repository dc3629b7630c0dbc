#pragma once

#include "tools/levelgen/LayoutGrid.h"
#include "tools/levelgen/LevelPlan.h"

#include <array>

// First guesses, to be calibrated by playing: a step budget from the work the
// board asks for, and star thresholds from the points its cells are worth.
int estimateSteps(const LevelPlan& plan, const LayoutGrid& grid, int birds);
std::array<int, 3> estimateStars(const LevelPlan& plan, const LayoutGrid& grid, int steps, int percent);
