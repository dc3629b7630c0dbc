#include "tools/levelgen/LayoutBuilder.h"

#include "tools/levelgen/LayoutShapes.h"
#include "tools/levelgen/LevelChecks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct Stretch {
    Shape shape;
    Paint paint;
    int start;
    int height;
    int variant;
    int colourOffset;
};

template <typename T, std::size_t N>
T pick(LevelRandom& rng, const std::array<T, N>& options)
{
    return options[static_cast<std::size_t>(rng.range(0, static_cast<int>(N) - 1))];
}

Shape firstShape(const LevelPlan& plan, LevelRandom& rng)
{
    if (plan.level == 1) {
        return Shape::Full;
    }
    if (plan.level == 2) {
        return Shape::Taper;
    }
    if (plan.level == 3) {
        return Shape::Hourglass;
    }
    if (plan.goalType == GoalWater) {
        // Shafts and open sides let shots reach the top row, where the water is.
        static const std::array<Shape, 5> water = {Shape::Pillars, Shape::Arch, Shape::Taper,
                                                   Shape::Wave, Shape::Pillars};
        return pick(rng, water);
    }
    // No pyramid at the ceiling: cutting its neck would drop the whole board.
    static const std::array<Shape, 8> birds = {Shape::Full, Shape::Taper, Shape::Hourglass,
                                               Shape::Diamond, Shape::Pillars, Shape::Arch,
                                               Shape::Wave, Shape::Lattice};
    return pick(rng, birds);
}

Paint pickPaint(const LevelPlan& plan, bool first, LevelRandom& rng)
{
    if (plan.level <= 3) {
        return Paint::Bands;
    }
    if (plan.goalType == GoalWater && first) {
        // Several colours across the top row, so one shot never takes it all.
        static const std::array<Paint, 3> water = {Paint::Stripes, Paint::Blocks, Paint::Chevron};
        return pick(rng, water);
    }
    // No full-width bands after the first levels: one burst along such a band
    // would drop everything hanging below it.
    static const std::array<Paint, 4> all = {Paint::Stripes, Paint::Chevron, Paint::Blocks, Paint::Rings};
    return pick(rng, all);
}

// Shapes whose lowest row is broad. A tier hung from a narrow neck would fall
// whole, birds and all, at the first cut, so only the last stretch may taper.
bool broadBottom(Shape shape)
{
    return shape != Shape::Taper && shape != Shape::Diamond && shape != Shape::Wave;
}

std::vector<Stretch> planStretches(const LevelPlan& plan, LevelRandom& rng)
{
    std::vector<Stretch> stretches;
    int start = 0;
    while (start < plan.rows) {
        int height = plan.rows - start;
        if (plan.rows > 14) {
            height = std::min(height, rng.range(8, 13));
            if (plan.rows - (start + height) < 5) {
                height = plan.rows - start;
            }
        }
        const bool last = start + height >= plan.rows;
        Stretch s;
        if (stretches.empty()) {
            s.shape = firstShape(plan, rng);
            if (!last && !broadBottom(s.shape)) {
                static const std::array<Shape, 2> water = {Shape::Pillars, Shape::Arch};
                static const std::array<Shape, 4> birds = {Shape::Hourglass, Shape::Pillars, Shape::Arch,
                                                           Shape::Lattice};
                s.shape = plan.goalType == GoalWater ? pick(rng, water) : pick(rng, birds);
            }
        } else {
            static const std::array<Shape, 8> lower = {Shape::Taper, Shape::Pyramid, Shape::Hourglass,
                                                       Shape::Diamond, Shape::Pillars, Shape::Wave,
                                                       Shape::Lattice, Shape::Full};
            static const std::array<Shape, 5> broad = {Shape::Pyramid, Shape::Hourglass, Shape::Pillars,
                                                       Shape::Lattice, Shape::Full};
            s.shape = last ? pick(rng, lower) : pick(rng, broad);
        }
        s.paint = pickPaint(plan, stretches.empty(), rng);
        s.start = start;
        s.height = height;
        s.variant = rng.range(0, 5);
        s.colourOffset = rng.range(0, 5);
        stretches.push_back(s);
        start += height;
    }
    return stretches;
}

} // namespace

LayoutGrid buildLayout(const LevelPlan& plan, const std::string& palette, LevelRandom& rng)
{
    LayoutGrid grid(plan.rows);
    const int n = static_cast<int>(palette.size());
    for (const Stretch& s : planStretches(plan, rng)) {
        const bool shelf = s.start > 0; // lower tiers hang from a full shelf row
        for (int t = 0; t < s.height; ++t) {
            const int row = s.start + t;
            for (int col = 0; col < kColumns; ++col) {
                if (!LayoutGrid::columnUsable(row, col)) {
                    continue;
                }
                const int dx = LayoutGrid::centreDistance(row, col);
                const bool filled = shelf ? (t == 0 || shapeHas(s.shape, t - 1, s.height - 1, dx))
                                          : shapeHas(s.shape, t, s.height, dx);
                if (!filled) {
                    continue;
                }
                const int index = paintIndex(s.paint, row, t, s.height, dx, s.variant) + s.colourOffset;
                grid.set(row, col, palette[static_cast<std::size_t>(index % n)]);
            }
        }
    }

    // Whatever the shapes do at their edges, the centre line keeps every row
    // joined to the one above, so no tier is cut off before play starts.
    for (int row = 1; row < grid.rows(); ++row) {
        if (!grid.rowEmpty(row)) {
            continue;
        }
        for (int col = 0; col < kColumns; ++col) {
            if (LayoutGrid::columnUsable(row, col) && LayoutGrid::centreDistance(row, col) <= 1) {
                const char above = grid.at(row - 1, std::min(col, kColumns - 2)); // odd rows lack column 11
                grid.set(row, col, above != '0' ? above : palette.front());
            }
        }
    }

    // A sprinkle of mirrored odd colours makes later boards less orderly.
    const int noise = static_cast<int>(plan.difficulty * 18.0);
    if (plan.level > 3 && noise > 0) {
        for (int row = 0; row < grid.rows(); ++row) {
            for (int col = 0; col < kColumns; ++col) {
                if (!grid.occupied(row, col) || LayoutGrid::halfX(row, col) > kColumns) {
                    continue;
                }
                if (rng.percent(noise)) {
                    const char colour = palette[static_cast<std::size_t>(rng.range(0, n - 1))];
                    grid.set(row, col, colour);
                    grid.set(row, LayoutGrid::mirrorColumn(row, col), colour);
                }
            }
        }
    }

    grid.removeUnhung();
    grid.trimEmptyRows();
    joinLoneColours(grid);
    return grid;
}

namespace {

char matchOf(char kind)
{
    return (kind >= 'A' && kind <= 'F') ? static_cast<char>(kind - 16) : kind; // a bird matches as its colour
}

bool lone(const LayoutGrid& grid, int row, int col)
{
    const char own = grid.at(row, col);
    for (const Slot& s : grid.neighbours(row, col)) {
        if (matchOf(grid.at(s.first, s.second)) == own) {
            return false;
        }
    }
    return true;
}

} // namespace

void joinLoneColours(LayoutGrid& grid)
{
    for (int pass = 0; pass < 3; ++pass) {
        // Decide from a snapshot so that a cell and its mirror image decide alike.
        const LayoutGrid before = grid;
        bool changed = false;
        for (int row = 0; row < grid.rows(); ++row) {
            for (int col = 0; col < kColumns; ++col) {
                if (!before.isColour(row, col) || before.reserved(row, col) || before.hasOverlays(row, col) ||
                    !lone(before, row, col)) {
                    continue;
                }
                // Settled neighbours vote; a bird's ring does not, since
                // joining it from outside would merge it into a larger group.
                std::array<int, 6> votes{};
                char lowestLone = before.at(row, col);
                for (const Slot& s : before.neighbours(row, col)) {
                    const char k = before.at(s.first, s.second);
                    if (k < '1' || k > '6' || before.reserved(s.first, s.second)) {
                        continue;
                    }
                    if (!lone(before, s.first, s.second)) {
                        ++votes[static_cast<std::size_t>(k - '1')];
                    } else if (!before.hasOverlays(s.first, s.second)) {
                        lowestLone = std::min(lowestLone, k);
                    }
                }
                const auto best = std::max_element(votes.begin(), votes.end());
                // Two lone neighbours both take the lower of their colours,
                // so they pair up instead of swapping.
                const char colour = *best > 0 ? static_cast<char>('1' + (best - votes.begin())) : lowestLone;
                if (colour != before.at(row, col)) {
                    grid.set(row, col, colour);
                    changed = true;
                }
            }
        }
        if (!changed) {
            break;
        }
    }
}

void splitTopRowGroups(LayoutGrid& grid, const std::string& palette, int maxTop)
{
    const bool pairAsOne = maxTop == 1;
    // Each pass takes the leftmost top cell that sits too far along a run of
    // one colour and gives it (and its mirror) the first colour that keeps
    // every group within the limit, preferring one that joins the cell below
    // so it can still be burst.
    for (int pass = 0; pass < kColumns && mostTopCellsInAGroup(grid, pairAsOne) > maxTop; ++pass) {
        bool changed = false;
        for (int col = 0; col < kColumns / 2 && !changed; ++col) {
            const int mirror = LayoutGrid::mirrorColumn(0, col);
            if (!grid.isColour(0, col) || grid.hasOverlays(0, col) || grid.reserved(0, col) ||
                grid.hasOverlays(0, mirror) || grid.reserved(0, mirror)) {
                continue;
            }
            const char own = grid.at(0, col);
            if (col == 0 || grid.at(0, col - 1) != own) {
                continue; // the first cell of a run keeps its colour
            }
            std::string order;
            for (const Slot& n : grid.neighbours(0, col)) {
                const char k = grid.at(n.first, n.second);
                if (n.first == 1 && k != own && palette.find(k) != std::string::npos) {
                    order += k;
                }
            }
            order += palette;
            for (char colour : order) {
                if (colour == own) {
                    continue;
                }
                grid.set(0, col, colour);
                grid.set(0, mirror, colour);
                if (mostTopCellsInAGroup(grid, pairAsOne) <= maxTop) {
                    changed = true;
                    break;
                }
            }
            if (!changed) {
                // No colour brings the board within the limit at once; keep
                // the first that splits this run and go on with the next.
                const char colour = order.front() != own ? order.front() : palette[palette.front() == own ? 1 : 0];
                grid.set(0, col, colour);
                grid.set(0, mirror, colour);
                changed = true;
            }
        }
        if (!changed) {
            break;
        }
    }
    // Groups that still hold too many top cells join them through the rows
    // below: recolour cells of the first three rows (each with its mirror)
    // wherever that takes top cells out of the groups over the limit.
    int over = topCellsOverLimit(grid, maxTop, pairAsOne);
    for (int pass = 0; pass < 4 && over > 0; ++pass) {
        for (int row = 0; row < std::min(3, grid.rows()) && over > 0; ++row) {
            for (int col = 0; col < kColumns && over > 0; ++col) {
                const int mirror = LayoutGrid::mirrorColumn(row, col);
                if (mirror < col || !grid.isColour(row, col) || grid.hasOverlays(row, col) ||
                    grid.reserved(row, col) || grid.hasOverlays(row, mirror) || grid.reserved(row, mirror)) {
                    continue;
                }
                const char own = grid.at(row, col);
                for (char colour : palette) {
                    if (colour == own) {
                        continue;
                    }
                    grid.set(row, col, colour);
                    grid.set(row, mirror, colour);
                    const int now = topCellsOverLimit(grid, maxTop, pairAsOne);
                    if (now < over) {
                        over = now;
                        break;
                    }
                    grid.set(row, col, own);
                    grid.set(row, mirror, own);
                }
            }
        }
    }
}
