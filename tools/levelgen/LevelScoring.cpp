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

std::array<int, 3> estimateStars(const LevelPlan& plan, const LayoutGrid& grid, int percent)
{
    // Every cell scores at least 10 when it bursts, falls or is cleared at the
    // win; chains raise that, and steps left over become bonus bubbles worth
    // 210, 310, ... so the top star asks for a few steps to spare.
    const double cells = grid.countCells();
    const double chain = 1.3 + plan.difficulty * 0.6;
    const double scale = percent / 100.0;
    std::array<int, 3> stars = {
        roundToHundred((cells * 10.0 * 0.6) * scale),
        roundToHundred((cells * 10.0 * chain + 800.0) * scale),
        roundToHundred((cells * 10.0 * chain * 1.3 + 2200.0) * scale),
    };
    for (int i = 1; i < 3; ++i) {
        stars[i] = std::max(stars[i], stars[i - 1] + 100);
    }
    return stars;
}
