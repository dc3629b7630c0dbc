#pragma once

#include <string>

#include "tools/bot/levelcheck/LevelReport.h"
#include "tools/levelgen/Adjustments.h"

namespace levelcheck {

/// The lowest budget at which the wins that took these steps reach the
/// rate (0..1) closest to the target, of `runs` runs in all; 0 without a win.
int budgetForRate(const std::vector<int>& winSteps, int runs, double target);

/// The next adjustments file for the level generator, one line per level
/// played: the keys of `current` that shape the layout, a step budget and
/// star thresholds. With openBudget the runs had budgets far above their
/// own: the budget is read off the steps the wins took, so that the player
/// model meets the target and the strong bot still wins nine seeds in ten;
/// stars are kept. Otherwise the runs had the real budgets: stars come from
/// the player model's wins, and a level off its target by more than ten
/// points moves its budget by a step. Levels whose layout cannot meet the
/// rules (won in under five shots, or not solved) get a comment that says
/// why, and with `rerolls` another layout (reroll) to be measured again.
std::string proposeAdjustments(const Report& report, const Adjustments& current, bool openBudget, bool rerolls,
                               const std::string& command);

}  // namespace levelcheck
