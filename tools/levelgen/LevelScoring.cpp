#include "tools/levelgen/LevelScoring.h"

#include <algorithm>
#include <cmath>

namespace {

int roundToHundred(double value)
{
    return std::max(100, static_cast<int>(std::lround(value / 100.0)) * 100);
}

} // namespace

int estimateSteps(const LevelPlan& plan, const LayoutGrid& grid, int birds)
{
    const int features = static_cast<int>(plan.features.size());
    const int tightening = static_cast<int>(std::floor(plan.difficulty * 4.0));
    int steps = 0;
    if (plan.goalType == GoalWater) {
        steps = 14 + grid.rows() * 3 / 5 + (plan.colours - 3) * 3 + features - tightening;
    } else {
        steps = 10 + birds * 3 + grid.rows() / 2 + (plan.colours - 3) * 2 + features - tightening;
    }
    return std::clamp(steps, 12, 80);
}

std::array<int, 3> estimateStars(const LevelPlan& plan, const LayoutGrid& grid, int steps, int percent)
{
    // Every cell scores at least 10 when it bursts, falls or is cleared at the
    // win, and chains raise that. Steps left at the win fly as bonus bubbles
    // worth 210, 310, 410, ..., which soon outweigh the board, so the upper
    // stars ask for part of the budget to be left: about a third of it for
    // the third star, a seventh for the second.
    const double board = grid.countCells() * 10.0 * (1.3 + plan.difficulty * 0.6);
    const auto bonus = [](double left) { return 50.0 * left * (left + 1.0) + 110.0 * left; };
    const double scale = percent / 100.0;
    std::array<int, 3> stars = {
        roundToHundred(board * 0.5 * scale),
        roundToHundred((board + bonus(steps / 7.0)) * scale),
        roundToHundred((board * 1.2 + bonus(steps / 3.0)) * scale),
    };
    for (int i = 1; i < 3; ++i) {
        stars[i] = std::max(stars[i], stars[i - 1] + 100);
    }
    return stars;
}
