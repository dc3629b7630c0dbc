#include "tools/bot/levelcheck/Proposal.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/bot/levelcheck/LevelRules.h"

namespace levelcheck {

namespace {

constexpr int kLessons = 3;
constexpr int kLessonBudget = 10;
// Steps added when the strong bot falls below nine wins in ten at the real budget.
constexpr int kStrongMargin = 2;
// Two steps above the strong bot's ninth win in ten on the seeds played, so
// that the nine in ten still holds on seeds the loop never saw: with one,
// a few levels fell to eight in ten on other seeds.
constexpr int kOpenMargin = 2;
// The budget stays a step under twice the strong bot's median win on the
// seeds played, so that the median still uses half of it on other seeds,
// where it comes out a step or so lower.
constexpr int kHalfMargin = 1;
// Layouts still won in under five shots after this many draws get deeper.
constexpr int kRerollsBeforeDeeper = 3;
constexpr int kDeeperRows = 3;

/// The least budget at which the strong bot wins at least nine in ten of
/// `runs` runs with these wins; 0 when it does not, however many steps it gets.
int strongBudget(const std::vector<std::pair<int, int>>& wins, int runs) {
    int needed = (runs * 9 + 9) / 10;
    if (needed == 0 || static_cast<int>(wins.size()) < needed) return 0;
    return wins[static_cast<size_t>(needed - 1)].first;
}

/// The least budget at which the strong bot wins nine seeds in ten over all
/// the seeds played and over each half of them, so that the nine in ten
/// holds on a report that plays only half the seeds; 0 when there is none.
int strongBudget(const LevelRow& r) {
    int budget = strongBudget(r.strongWins, r.strong.runs);
    for (size_t h = 0; h < 2 && budget > 0; ++h) {
        if (r.strongRunsByHalf[h] == 0) continue;
        const int half = strongBudget(r.strongWinsByHalf[h], r.strongRunsByHalf[h]);
        budget = half > 0 ? std::max(budget, half) : 0;
    }
    return budget;
}

int winsWithin(const std::vector<int>& steps, int budget) {
    return static_cast<int>(std::upper_bound(steps.begin(), steps.end(), budget) - steps.begin());
}

/// Whether the strong bot's median win uses half of `budget` with
/// kHalfMargin to spare, counting only the wins that fit in it: with the
/// real budget the slower ones are losses. `wins` holds (budget needed,
/// steps used) pairs, sorted.
bool halfBudgetHolds(const std::vector<std::pair<int, int>>& wins, int budget, int margin = kHalfMargin) {
    std::vector<int> used;
    for (const auto& [needed, stepsUsed] : wins)
        if (needed <= budget) used.push_back(stepsUsed);
    if (used.empty()) return false;
    std::sort(used.begin(), used.end());
    const size_t n = used.size();
    const double median = n % 2 ? used[n / 2] : (used[n / 2 - 1] + used[n / 2]) / 2.0;
    return 2 * median - margin >= budget;
}

/// The same over all the seeds played (with the margin) and over each half
/// of them (without): a report on half the seeds then keeps the rule too.
bool halfBudgetHolds(const LevelRow& r, int budget) {
    if (!halfBudgetHolds(r.strongWins, budget)) return false;
    for (size_t h = 0; h < 2; ++h)
        if (!r.strongWinsByHalf[h].empty() && !halfBudgetHolds(r.strongWinsByHalf[h], budget, 0)) return false;
    return true;
}

/// The largest budget from `budget` down to `floor` at which the strong
/// bot's median win uses half of it with the margin; 0 when there is none.
int halfBudgetCap(const LevelRow& r, int budget, int floor) {
    for (int b = budget; b >= std::max(floor, 1); --b)
        if (halfBudgetHolds(r, b)) return b;
    return 0;
}

}  // namespace

int budgetForRate(const std::vector<int>& winSteps, int runs, double target) {
    if (winSteps.empty() || runs <= 0) return 0;
    std::vector<int> sorted = winSteps;
    std::sort(sorted.begin(), sorted.end());
    int best = sorted.front();
    double bestGap = 2;
    for (int b : sorted) {
        double gap = std::abs(static_cast<double>(winsWithin(sorted, b)) / runs - target);
        // On a tie the kinder budget: players forgive a level that is a little easy.
        if (gap < bestGap - 1e-9 || (std::abs(gap - bestGap) < 1e-9 && b > best)) {
            best = b;
            bestGap = gap;
        }
    }
    return best;
}

std::string proposeAdjustments(const Report& report, const Adjustments& current, bool openBudget, bool rerolls,
                               const std::string& command) {
    std::ostringstream out;
    out << "# Adjustments proposed by `" << command << "`.\n"
        << (openBudget ? "# Played with open budgets: each budget is read off the steps the wins took.\n"
                       : "# Played with the real budgets: stars from the player model's wins.\n")
        << "# One line per level: the layout keys, the step budget, the star thresholds.\n";
    const LevelAdjustment none;
    int rerolled = 0, capped = 0, moved = 0;
    for (const LevelRow& r : report.rows) {
        const auto found = current.find(r.level);
        const LevelAdjustment& adj = found == current.end() ? none : found->second;
        LevelAdjustment next = adj;
        std::vector<std::string> notes;
        const int budgetNow = std::max(r.strong.stepsBudget, r.model.stepsBudget);
        const double target = r.target.rate / 100.0;
        const int strongNeeds = strongBudget(r);
        const double strongMedian = r.strong.medianStepsUsed;
        int budget = budgetNow;

        bool layoutFails = false;
        if (r.level >= kFewShotsFrom) {
            int fewest = 1 << 30;
            if (!r.strongWinShots.empty()) fewest = std::min(fewest, r.strongWinShots.front());
            if (!r.modelWinShots.empty()) fewest = std::min(fewest, r.modelWinShots.front());
            if (fewest < kFewestShots) {
                layoutFails = true;
                notes.push_back("won in " + std::to_string(fewest) + " shots");
                // Redrawing alone has not helped: a deeper board takes more digging.
                if (rerolls && openBudget && adj.reroll >= kRerollsBeforeDeeper) {
                    next.rowsDelta = adj.rowsDelta + kDeeperRows;
                    notes.push_back("deeper by " + std::to_string(kDeeperRows) + " rows");
                }
            }
        }
        // What the open round found about the budget still holds for the
        // rounds with the real budgets.
        for (const char* kept : {"budget capped", "back to the layout"}) {
            size_t at = r.note.find(kept);
            if (!openBudget && at != std::string::npos) notes.push_back(r.note.substr(at, r.note.find(';', at) - at));
        }
        if (openBudget) {
            if (strongNeeds == 0) {
                layoutFails = true;
                notes.push_back("the strong bot wins fewer than 9 seeds in 10 with an open budget");
            } else if (r.model.wins == 0 && r.target.rate >= 20) {
                layoutFails = true;
                notes.push_back("the player model wins no seed with an open budget");
            }
            const int strongFloor = strongNeeds > 0 ? strongNeeds + kOpenMargin : 0;
            int forModel = budgetForRate(r.modelWinSteps, r.model.runs, target);
            budget = std::max({forModel, strongFloor, 1});
            // Unsolved: the budget the strong bot's slowest win took, at least,
            // so that the level stays playable while its layout is drawn again.
            if (strongNeeds == 0 && !r.strongWinSteps.empty()) budget = std::max(budget, r.strongWinSteps.back());
            if (r.level >= kHalfBudgetFrom && strongNeeds > 0 && !halfBudgetHolds(r, budget)) {
                const int cap = halfBudgetCap(r, budget, strongFloor);
                if (cap > 0) {
                    budget = cap;
                    ++capped;
                    notes.push_back("budget capped a step under twice the strong bot's median win");
                } else {
                    // Its wins spread too far: nine in ten need more than
                    // twice the median, so no budget meets both rules.
                    layoutFails = true;
                    notes.push_back("the strong bot's nine wins in ten need more than twice its median win");
                }
            }
        } else if (!r.solvable()) {
            // With the real budget the strong bot lost a seed it won with an
            // open one (the last steps play out a little otherwise): more steps.
            notes.push_back("budget up from " + std::to_string(budget) + " for the strong bot");
            budget += kStrongMargin;
            ++moved;
            if (r.model.wins > 0) next.stars = r.model.proposedStars;
        } else {
            double miss = r.miss();
            if (miss > kMissPoints && !r.modelWinSteps.empty()) {
                // Fewer steps: the wins seen tell exactly what a smaller budget keeps.
                int lower = std::max(budgetForRate(r.modelWinSteps, r.model.runs, target),
                                     strongNeeds > 0 ? strongNeeds + kOpenMargin : 0);
                if (lower < budget && (r.level < kHalfBudgetFrom || halfBudgetHolds(r, lower))) {
                    notes.push_back("budget down from " + std::to_string(budget));
                    budget = lower;
                    ++moved;
                }
            } else if (miss < -kMissPoints) {
                int raise = std::max(1, static_cast<int>(std::lround(-miss / kMissPoints / 2)));
                int limit = r.level >= kHalfBudgetFrom && strongMedian > 0
                                ? static_cast<int>(2 * strongMedian) - kHalfMargin
                                : 1 << 30;
                if (budget + 1 <= limit) {
                    notes.push_back("budget up from " + std::to_string(budget));
                    budget = std::min(budget + raise, limit);
                    ++moved;
                }
            }
            if (r.model.wins > 0) next.stars = r.model.proposedStars;
        }
        // With the real budget the runs show exactly which wins a smaller
        // budget keeps: bring the budget down to where the strong bot's
        // median win uses half of it with a step to spare, as long as it
        // still wins nine in ten with two steps to spare.
        if (!openBudget && r.solvable() && r.level >= kHalfBudgetFrom && strongNeeds > 0 &&
            !halfBudgetHolds(r, budget)) {
            const int cap = halfBudgetCap(r, budget, strongNeeds + kOpenMargin);
            if (cap > 0) {
                notes.push_back("budget capped a step under twice the strong bot's median win, down from " + std::to_string(budget));
                budget = cap;
                ++capped;
            } else {
                notes.push_back("the strong bot's nine wins in ten need more than twice its median win");
            }
        }
        // The first lessons leave room to miss while the player learns to
        // aim; no later level is won in fewer than five shots anyway.
        budget = std::max(budget, r.level <= kLessons ? kLessonBudget : kFewestShots);
        if (layoutFails && rerolls) {
            ++rerolled;
            next.reroll = adj.reroll + 1;
            notes.push_back("another layout");
        }
        next.steps = budget;

        out << "level=" << r.level;
        if (next.reroll) out << " reroll=" << next.reroll;
        if (next.rows) out << " rows=" << *next.rows;
        if (next.rowsDelta) out << " rowsDelta=" << next.rowsDelta;
        if (next.colours) out << " colours=" << *next.colours;
        out << " steps=" << *next.steps;
        if (next.stars) out << " stars=" << (*next.stars)[0] << "," << (*next.stars)[1] << "," << (*next.stars)[2];
        else if (next.starPercent != 100) out << " starPercent=" << next.starPercent;
        if (!notes.empty()) {
            out << "  #";
            for (size_t i = 0; i < notes.size(); ++i) out << (i ? "; " : " ") << notes[i];
        }
        out << "\n";
    }
    // Levels not played keep what they had.
    for (const auto& [level, adj] : current) {
        bool played = std::any_of(report.rows.begin(), report.rows.end(), [&](const LevelRow& r) { return r.level == level; });
        if (played) continue;
        out << "level=" << level;
        if (adj.reroll) out << " reroll=" << adj.reroll;
        if (adj.rows) out << " rows=" << *adj.rows;
        if (adj.rowsDelta) out << " rowsDelta=" << adj.rowsDelta;
        if (adj.colours) out << " colours=" << *adj.colours;
        if (adj.steps) out << " steps=" << *adj.steps + adj.stepsDelta;
        else if (adj.stepsDelta) out << " stepsDelta=" << adj.stepsDelta;
        if (adj.stars) out << " stars=" << (*adj.stars)[0] << "," << (*adj.stars)[1] << "," << (*adj.stars)[2];
        else if (adj.starPercent != 100) out << " starPercent=" << adj.starPercent;
        out << "\n";
    }
    out << "# " << rerolled << " levels get another layout, " << capped << " budgets capped, " << moved
        << " budgets moved.\n";
    return out.str();
}

}  // namespace levelcheck
