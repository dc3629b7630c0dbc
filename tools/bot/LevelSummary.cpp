/*
 * Folds a batch of bot runs into one summary per level and derives star thresholds from the
 * winning scores. Runs are grouped by level, counted, and their wins collected into lists that
 * feed the medians, means and proposed thresholds. Runs of different players are not told apart,
 * so a batch should hold one player's runs.
 */
#include "tools/bot/LevelSummary.h"

#include <algorithm>
#include <map>

namespace bot {

namespace {

constexpr int kLevelsPerSection = 40;
constexpr int kRound = 100;

int roundDown(int v) { return std::max(0, v / kRound * kRound); }

template <typename T>
double median(std::vector<T> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? static_cast<double>(v[n / 2]) : (static_cast<double>(v[n / 2 - 1]) + v[n / 2]) / 2.0;
}

}  // namespace

// For wins of 1250, 1480, 2010 and 2390, low is 1200, top 2300 and the middle 1750 rounds down to
// 1700.
std::array<int, 3> proposeStars(std::vector<int> scores) {
    if (scores.empty()) return {0, 0, 0};
    std::sort(scores.begin(), scores.end());
    // The top quarter starts at the score three quarters of the wins stay below.
    size_t quarter = (scores.size() * 3) / 4;
    int low = roundDown(scores.front());
    int top = roundDown(scores[std::min(quarter, scores.size() - 1)]);
    std::array<int, 3> s{low, roundDown((low + top) / 2), top};
    // Works downwards from the top threshold: a single win of 1250 gives 1000, 1100, 1200.
    s[1] = std::min(s[1], s[2] - kRound);
    s[0] = std::min(s[0], s[1] - kRound);
    if (s[0] < kRound) {  // scores too low to step down: step up instead
        s[0] = kRound;
        s[1] = std::max(s[1], s[0] + kRound);
        s[2] = std::max(s[2], s[1] + kRound);
    }
    return s;
}

std::vector<LevelSummary> summarise(const std::vector<bot::BotResult>& results) {
    // The pointers refer into results, which outlives the map; the map's order makes the summaries
    // ascend by level.
    std::map<int, std::vector<const bot::BotResult*>> byLevel;
    for (const bot::BotResult& r : results) byLevel[r.level].push_back(&r);
    std::vector<LevelSummary> out;
    for (const auto& [level, runs] : byLevel) {
        LevelSummary s;
        s.level = level;
        // Level 40 falls in section 1, level 41 in section 2.
        s.section = (level - 1) / kLevelsPerSection + 1;
        std::vector<int> used, left, scores;
        for (const bot::BotResult* r : runs) {
            ++s.runs;
            s.goalType = r->goalType;
            // A run that ended before its first shot reports a budget of 0, so the largest is
            // kept.
            s.stepsBudget = std::max(s.stepsBudget, r->stepsBudget);
            s.currentStars = r->starScores;
            s.mispredicted += r->mispredicted;
            s.missed += r->missed;
            if (r->stuck) ++s.stuck;
            if (!r->error.empty()) ++s.errors;
            if (!r->won) continue;
            ++s.wins;
            used.push_back(r->stepsUsed);
            s.fewestShots = s.fewestShots == 0 ? r->turns : std::min(s.fewestShots, r->turns);
            // Holds a sum until it is divided by the wins after the loop.
            s.meanStars += r->stars;
            left.push_back(r->stepsLeft);
            scores.push_back(r->score);
        }
        s.medianStepsUsed = median(used);
        if (s.wins > 0) s.meanStars /= s.wins;
        double sum = 0;
        for (int l : left) sum += l;
        s.meanStepsLeft = left.empty() ? 0 : sum / static_cast<double>(left.size());
        if (!scores.empty()) {
            s.minWinScore = *std::min_element(scores.begin(), scores.end());
            s.bestWinScore = *std::max_element(scores.begin(), scores.end());
            s.medianWinScore = static_cast<int>(median(scores));
        }
        s.proposedStars = proposeStars(scores);
        out.push_back(s);
    }
    return out;
}

}  // namespace bot
