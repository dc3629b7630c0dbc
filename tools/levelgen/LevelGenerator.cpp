#include "tools/levelgen/LevelGenerator.h"

#include "tools/levelgen/FeaturePlacer.h"
#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/LayoutGrid.h"
#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/LaunchPresets.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/LevelRandom.h"
#include "tools/levelgen/LevelScoring.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace {

// One drop per burst (the centre pair of the top row, always alike, brings
// two): six drops take five bursts at least, so no water level falls in
// fewer than five shots.
constexpr int kMostDropsPerBurst = 1;

std::string pickPalette(int colours, LevelRandom& rng)
{
    std::string all = "123456";
    for (int i = 5; i > 0; --i) {
        std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(rng.range(0, i))]);
    }
    return all.substr(0, static_cast<std::size_t>(colours));
}

LevelData generateLevel(const LevelPlan& plan, std::uint64_t seed, const LevelAdjustment& adj)
{
    // Layouts are drawn until one holds all the level needs, cannot be won
    // with one burst and has its birds under cover; the first three lessons
    // may be that easy. If none of the draws is hard enough, the first
    // complete one is kept, unless it falls to one burst or has too many lone
    // cells and a later draw does not.
    constexpr int kAttempts = 48;
    std::optional<LevelData> easy, sound;
    bool easyIsSound = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        LevelRandom rng(LevelRandom::mix(seed, static_cast<std::uint64_t>(plan.level),
                                         static_cast<std::uint64_t>(adj.reroll) * 64u +
                                             static_cast<std::uint64_t>(attempt)));
        const std::string palette = pickPalette(plan.colours, rng);
        LayoutGrid grid = buildLayout(plan, palette, rng);
        const int birds = plan.goalType == GoalBirds ? placeBirds(grid, plan, palette, rng) : 0;
        bool introPlaced = true;
        for (Feature f : plan.features) {
            const int placed = placeFeature(grid, f, plan, palette, rng);
            if (plan.introduced && f == *plan.introduced && placed == 0) {
                introPlaced = false;
            }
        }
        if (!introPlaced || (plan.goalType == GoalBirds && birds == 0)) {
            continue;
        }
        // Recolouring around the rings can leave lone cells, and joining
        // those can touch a ring again; two rounds settle both.
        for (int round = 0; round < 2; ++round) {
            joinLoneColours(grid);
            isolateBirdRings(grid, palette);
        }
        // Six drops take at least five bursts after the first lessons.
        if (plan.goalType == GoalWater && plan.level > 3) {
            splitTopRowGroups(grid, palette, kMostDropsPerBurst);
        }

        LevelData level;
        level.number = plan.level;
        level.goalType = plan.goalType;
        level.rows = grid.rowStrings();
        level.specials = grid.specials();
        level.steps = adj.steps.value_or(estimateSteps(plan, grid, birds));
        level.steps = std::max(1, level.steps + adj.stepsDelta);
        level.stars = adj.stars.value_or(estimateStars(plan, grid, level.steps, adj.starPercent));
        if (plan.presetLauncher) {
            level.preset = presetFor(plan, grid, palette);
        }
        // Hard enough: no single burst wins, and from the fourth level on
        // every bird the plan asked for sits under cover.
        const bool buried = plan.goalType != GoalBirds ||
                            (birds >= plan.birds && birdsUnderCover(grid, birdCover(plan)));
        const bool soundBoard = !fallsToOneBurst(grid, plan.goalType) && !tooManyLoneCells(grid);
        if (plan.level <= 3 || (soundBoard && buried)) {
            return level;
        }
        if (!easy) {
            easy = level;
            easyIsSound = soundBoard;
        }
        if (!sound && soundBoard) {
            sound = level;
        }
    }
    if (easy && (easyIsSound || !sound)) {
        return *easy;
    }
    if (sound) {
        return *sound;
    }
    throw std::runtime_error("level " + std::to_string(plan.level) +
                             ": no layout held everything the level needs; try another reroll");
}

} // namespace

std::vector<LevelData> generateLevels(std::uint64_t seed, const Adjustments& adjustments)
{
    std::vector<LevelData> levels;
    const LevelAdjustment none;
    for (const LevelPlan& plan : planLevels(seed, adjustments)) {
        const auto adj = adjustments.find(plan.level);
        levels.push_back(generateLevel(plan, seed, adj == adjustments.end() ? none : adj->second));
    }
    return levels;
}
