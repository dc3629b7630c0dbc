#include "tools/levelgen/LevelPlan.h"

#include "tools/levelgen/LevelRandom.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

std::optional<Feature> featureIntroducedAt(int level)
{
    for (const FeatureInfo& info : featureCatalogue()) {
        if (info.firstLevel == level) {
            return info.feature;
        }
    }
    return std::nullopt;
}

// The first three pages teach shooting, swapping and wall shots; every other
// introduction level shows a new kind. Their first shots are scripted.
bool hasPresetLauncher(int level)
{
    return level <= 3 || featureIntroducedAt(level).has_value();
}

int rowsFor(const LevelPlan& plan)
{
    // Deep enough from the first section on that birds can sit under cover.
    static const int shallowest[7] = {11, 15, 18, 22, 26, 30, 34};
    static const int deepest[7] = {19, 26, 32, 38, 46, 52, 60};
    if (plan.level <= 3) {
        return 5 + plan.level;
    }
    double ramp = plan.position / 39.0;
    if (plan.position > 0 && plan.position % 10 == 0) {
        ramp -= 0.12;
    }
    if (plan.introduced) {
        ramp -= 0.08;
    }
    ramp = std::clamp(ramp, 0.0, 1.0);
    const int lo = shallowest[plan.section];
    const int hi = deepest[plan.section];
    int rows = lo + static_cast<int>(std::lround((hi - lo) * ramp));
    if (plan.goalType == GoalWater) {
        // The player has to dig up to the top row, so water boards stay shallower.
        rows = std::clamp(rows * 2 / 3, 6, 10 + 2 * plan.section);
    }
    return std::clamp(rows, 4, kMaxRows);
}

int coloursFor(const LevelPlan& plan)
{
    if (plan.level <= 9) {
        return 3;
    }
    return std::clamp(3 + static_cast<int>(std::floor(plan.difficulty * 3.4 + 0.55)), 3, 6);
}

int birdsFor(const LevelPlan& plan)
{
    if (plan.goalType != GoalBirds) {
        return 0;
    }
    if (plan.level <= 3) {
        return 2;
    }
    // At least a pair, so that no level falls to one burst; from the fourth
    // level on at least three, each buried, so that a win takes a few shots.
    int birds = (plan.level <= 3 ? 2 : 4) + static_cast<int>(std::floor(plan.difficulty * 4.0));
    if (plan.rows > 30) {
        ++birds;
    }
    return std::clamp(birds, 1, 8);
}

int featureCountFor(const LevelPlan& plan, int available)
{
    int count = 1 + static_cast<int>(std::floor(plan.difficulty * 3.0));
    if (plan.introduced) {
        // A new kind gets the stage mostly to itself.
        count = plan.level > kSectionLength ? 2 : 1;
    }
    return std::min(count, available);
}

} // namespace

double levelDifficulty(int level)
{
    const int section = (level - 1) / kSectionLength;
    const int position = (level - 1) % kSectionLength;
    double d = 0.55 * section / 6.0 + 0.45 * position / 39.0;
    if (position > 0 && position % 10 == 0) {
        d -= 0.07;
    } else if (position > 1 && position % 10 == 1) {
        d -= 0.035;
    } else if (position % 10 == 9) {
        d += 0.03;
    }
    if (featureIntroducedAt(level)) {
        d -= 0.05;
    }
    return std::clamp(d, 0.0, 1.0);
}

bool isWaterLevel(int level)
{
    // About one level in four collects water, from the fifth level on; the
    // levels that open a tutorial page stay bird levels so the page's kind
    // has the whole board to show itself.
    static const int positions[] = {4, 8, 13, 17, 22, 26, 31, 34, 38};
    const int position = (level - 1) % kSectionLength;
    return std::find(std::begin(positions), std::end(positions), position) != std::end(positions) &&
           !featureIntroducedAt(level);
}

std::vector<LevelPlan> planLevels(std::uint64_t seed, const Adjustments& adjustments)
{
    LevelRandom schedule(LevelRandom::mix(seed, 0x5CEDu));
    std::map<Feature, int> lastSeen;
    std::vector<LevelPlan> plans;
    for (int level = 1; level <= kLevelCount; ++level) {
        LevelPlan plan;
        plan.level = level;
        plan.section = (level - 1) / kSectionLength;
        plan.position = (level - 1) % kSectionLength;
        plan.difficulty = levelDifficulty(level);
        plan.introduced = featureIntroducedAt(level);
        plan.goalType = isWaterLevel(level) ? GoalWater : GoalBirds;
        plan.presetLauncher = hasPresetLauncher(level);

        const auto adj = adjustments.find(level);
        plan.rows = rowsFor(plan);
        plan.colours = coloursFor(plan);
        if (adj != adjustments.end()) {
            plan.rows = std::clamp(adj->second.rows.value_or(plan.rows) + adj->second.rowsDelta, 4, kMaxRows);
            plan.colours = adj->second.colours.value_or(plan.colours);
        }
        plan.birds = birdsFor(plan);

        // Which older features come back: the longest unseen first, with a
        // little jitter, and a fresh one often while players still learn it.
        struct Candidate {
            Feature feature;
            int score;
        };
        std::vector<Candidate> candidates;
        for (const FeatureInfo& info : featureCatalogue()) {
            if (info.firstLevel >= level) {
                continue;
            }
            const int age = level - info.firstLevel;
            const auto seen = lastSeen.find(info.feature);
            const int unseen = seen == lastSeen.end() ? age : level - seen->second;
            int score = unseen * 4 + schedule.range(0, 7);
            if (age <= 12) {
                score += 24;
            }
            candidates.push_back({info.feature, score});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        const int available = static_cast<int>(candidates.size()) + (plan.introduced ? 1 : 0);
        const int wanted = featureCountFor(plan, available);
        if (plan.introduced) {
            plan.features.push_back(*plan.introduced);
        }
        for (const Candidate& c : candidates) {
            if (static_cast<int>(plan.features.size()) >= wanted) {
                break;
            }
            plan.features.push_back(c.feature);
        }
        for (Feature f : plan.features) {
            lastSeen[f] = level;
        }
        plans.push_back(plan);
    }
    return plans;
}
