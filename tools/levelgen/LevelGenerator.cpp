#include "tools/levelgen/LevelGenerator.h"

#include "tools/levelgen/FeaturePlacer.h"
#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/LayoutGrid.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/LevelRandom.h"
#include "tools/levelgen/LevelScoring.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

std::string pickPalette(int colours, LevelRandom& rng)
{
    std::string all = "123456";
    for (int i = 5; i > 0; --i) {
        std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(rng.range(0, i))]);
    }
    return all.substr(0, static_cast<std::size_t>(colours));
}

bool carriesFeature(const LayoutGrid& grid, int row, int col, Feature feature)
{
    const char k = grid.at(row, col);
    const auto overlay = [&](const std::string& prefix) {
        for (const std::string& type : grid.overlays(row, col)) {
            if (type.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    switch (feature) {
    case Feature::Bomb: return k == 'K';
    case Feature::Spirit: return overlay("spirit");
    case Feature::Stone: return k == 's';
    case Feature::Vine: return k == 'T';
    case Feature::Nail: return overlay("nail");
    case Feature::Missile: return k == 'G' || k == 'H' || k == 'g' || k == 'h';
    case Feature::Chameleon: return k == 'c';
    case Feature::Turntable: return k == 'R';
    case Feature::Pinecone: return k == 'P';
    case Feature::Spider: return k == 'S';
    case Feature::Cloud: return overlay("cloud");
    case Feature::Transparent: return k == 'N';
    case Feature::SpiritHouse: return k == 'w';
    case Feature::Ice: return overlay("ice");
    case Feature::Firecracker: return k == 'b';
    case Feature::Egg: return k == 'e';
    case Feature::DoubleLayer: return overlay("double");
    case Feature::Radial: return k == '7' || k == '8' || k == '9' || k == 'a';
    case Feature::Bat: return overlay("bat");
    }
    return false;
}

char matchColourOf(char kind)
{
    if (kind >= 'A' && kind <= 'F') {
        return static_cast<char>(kind - 16);
    }
    return kind >= '1' && kind <= '6' ? kind : '0';
}

bool iced(const LayoutGrid& grid, int row, int col)
{
    const auto& list = grid.overlays(row, col);
    return std::find(list.begin(), list.end(), "ice") != list.end();
}

// The colour that bursts something at or beside a slot: its own colour, or
// the colour most of its neighbours share. Iced cells never match, so ice is
// broken by a burst beside it.
char teachingColour(const LayoutGrid& grid, int row, int col)
{
    if (const char own = matchColourOf(grid.at(row, col)); own != '0' && !iced(grid, row, col)) {
        return own;
    }
    std::array<int, 6> votes{};
    for (const Slot& s : grid.neighbours(row, col)) {
        if (iced(grid, s.first, s.second)) {
            continue;
        }
        if (const char c = matchColourOf(grid.at(s.first, s.second)); c != '0') {
            ++votes[static_cast<std::size_t>(c - '1')];
        }
    }
    const auto best = std::max_element(votes.begin(), votes.end());
    return *best > 0 ? static_cast<char>('1' + (best - votes.begin())) : '0';
}

// Cells of a colour that a shot can touch: those with an empty slot below.
int exposedCells(const LayoutGrid& grid, char colour)
{
    int count = 0;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            if (matchColourOf(grid.at(row, col)) != colour) {
                continue;
            }
            bool open = row == grid.rows() - 1;
            for (const Slot& s : grid.neighbours(row, col)) {
                open = open || (s.first > row && !grid.occupied(s.first, s.second));
            }
            count += open ? 1 : 0;
        }
    }
    return count;
}

// The first shots of a tutorial level: the colours that burst next to the
// lowest pieces the page talks about (birds on the first three levels).
std::string presetFor(const LevelPlan& plan, const LayoutGrid& grid, const std::string& palette)
{
    std::vector<Slot> targets;
    for (int row = grid.rows() - 1; row >= 0; --row) {
        for (int col = 0; col < kColumns; ++col) {
            const char k = grid.at(row, col);
            const bool wanted = plan.introduced ? carriesFeature(grid, row, col, *plan.introduced)
                                                : (k >= 'A' && k <= 'F');
            if (wanted) {
                targets.push_back({row, col});
            }
        }
    }
    std::string colours;
    for (const Slot& t : targets) {
        const char c = teachingColour(grid, t.first, t.second);
        if (c != '0') {
            colours += c;
        }
        if (colours.size() >= 3) {
            break;
        }
    }
    if (colours.empty()) {
        colours = palette.substr(0, 1);
    }
    std::string preset;
    for (std::size_t i = 0; preset.size() < 4; ++i) {
        preset += colours[i % colours.size()];
    }
    if (plan.level == 3) {
        // The swap page swaps the launcher when it closes: start with the
        // colour that has the fewest cells within reach, so the swap brings
        // the useful one up.
        char decoy = '0';
        int fewest = 0;
        for (char c : palette) {
            if (c == preset[0]) {
                continue;
            }
            const int reachable = exposedCells(grid, c);
            if (decoy == '0' || reachable < fewest) {
                decoy = c;
                fewest = reachable;
            }
        }
        preset.insert(preset.begin(), decoy);
    }
    return preset;
}

LevelData generateLevel(const LevelPlan& plan, std::uint64_t seed, const LevelAdjustment& adj)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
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
        joinLoneColours(grid);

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
        return level;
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
