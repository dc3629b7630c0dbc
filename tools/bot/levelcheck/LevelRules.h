#pragma once

// The rules every level is held to, read by the report that checks them and
// by the tuning loop's proposal that fits budgets to them.
namespace levelcheck {

// From this level on, the strong bot's median win uses half the budget.
inline constexpr int kHalfBudgetFrom = 10;
// From this level on, no win by either bot takes fewer than kFewestShots.
inline constexpr int kFewShotsFrom = 4;
inline constexpr int kFewestShots = 5;
// How far the player model may be off its target before the level is listed.
inline constexpr double kMissPoints = 10;

}  // namespace levelcheck
