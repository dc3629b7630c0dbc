/*
 * Chooses the first launcher colours of a level from what can be burst on its finished grid.
 * presetFor gathers target cells from the bottom up, then builds one Reach, whose constructor
 * floods the open space and whose queries serve the helpers below. Colours that burst at or beside
 * a target come first, then the burst nearest to a buried target, then the first palette colour.
 * Throughout, '0' stands for no colour.
 */
#include "tools/levelgen/LaunchPresets.h"

#include <algorithm>
#include <array>

namespace {

// Some features are a kind code in the cell, others an overlay string lying on it. Overlays are
// compared by prefix, so a type with a suffix after "spirit" still counts as a spirit.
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

// Reduces a kind code to the colour it matches as: 'A' to 'F' lie 16 above '1' to '6', so 'C'
// gives '3'. Other kinds give '0'.
char matchColourOf(char kind)
{
    if (kind >= 'A' && kind <= 'F') {
        return static_cast<char>(kind - 16);
    }
    return kind >= '1' && kind <= '6' ? kind : '0';
}

// Looks for the exact string "ice"; unlike the prefix test in carriesFeature, a longer type name
// does not count here.
bool iced(const LayoutGrid& grid, int row, int col)
{
    const auto& list = grid.overlays(row, col);
    return std::find(list.begin(), list.end(), "ice") != list.end();
}

// Which cells a shot can reach: those beside the open space that spreads up
// from below the board through empty slots. Iced cells never match, so they
// count as matching nothing here.
class Reach {
public:
    // The extra last row of open stands for the space below the board, where the flood starts. The
    // flood runs once and the grid is held by reference, so the grid has to outlive this object
    // and keep its occupied cells for the answers to stay true.
    explicit Reach(const LayoutGrid& grid) : grid(grid), open(grid.rows() + 1, std::vector<bool>(kColumns, false))
    {
        std::vector<Slot> todo;
        for (int c = 0; c < kColumns; ++c) {
            if (LayoutGrid::columnUsable(grid.rows(), c)) {
                open[grid.rows()][c] = true;
                todo.push_back({grid.rows(), c});
            }
        }
        while (!todo.empty()) {
            const Slot s = todo.back();
            todo.pop_back();
            for (const Slot& n : around(s.first, s.second)) {
                // The row below the board lies outside the grid, so occupied reports it as empty
                // and the flood can run along it. Marking a slot before pushing it keeps it from
                // being queued twice.
                if (!open[n.first][n.second] && !grid.occupied(n.first, n.second)) {
                    open[n.first][n.second] = true;
                    todo.push_back(n);
                }
            }
        }
    }

    char colourAt(int row, int col) const
    {
        return iced(grid, row, col) ? '0' : matchColourOf(grid.at(row, col));
    }

    bool reachable(int row, int col) const
    {
        for (const Slot& n : around(row, col)) {
            if (open[n.first][n.second]) {
                return true;
            }
        }
        return false;
    }

    // A reachable cell with a neighbour of its colour: one shot bursts there.
    bool burstsAt(int row, int col) const
    {
        const char colour = colourAt(row, col);
        // Without the test for '0', two iced or colourless cells side by side would compare equal
        // and pass for a pair.
        if (colour == '0' || !reachable(row, col)) {
            return false;
        }
        // This uses grid.neighbours, not around, since colourAt reads the grid and has no cell for
        // the row below the board. The partner itself need not be reachable.
        for (const Slot& n : grid.neighbours(row, col)) {
            if (colourAt(n.first, n.second) == colour) {
                return true;
            }
        }
        return false;
    }

private:
    // Neighbour slots including the row just below the board.
    std::vector<Slot> around(int row, int col) const
    {
        std::vector<Slot> candidates;
        // Odd rows sit half a cell to the right, so (1,3) touches columns 3 and 4 in the rows
        // above and below, while (2,3) touches columns 2 and 3.
        if (row & 1) {
            candidates = {{row - 1, col}, {row - 1, col + 1}, {row, col - 1},
                          {row, col + 1}, {row + 1, col}, {row + 1, col + 1}};
        } else {
            candidates = {{row - 1, col - 1}, {row - 1, col}, {row, col - 1},
                          {row, col + 1}, {row + 1, col - 1}, {row + 1, col}};
        }
        std::vector<Slot> result;
        for (const Slot& s : candidates) {
            if (s.first >= 0 && s.first <= grid.rows() && LayoutGrid::columnUsable(s.first, s.second)) {
                result.push_back(s);
            }
        }
        return result;
    }

    const LayoutGrid& grid;
    std::vector<std::vector<bool>> open;
};

// The colour that bursts at or beside a target within reach, or '0'.
char teachingColour(const LayoutGrid& grid, const Reach& reach, const Slot& target)
{
    std::vector<Slot> spots = grid.neighbours(target.first, target.second);
    spots.insert(spots.begin(), target);
    // Each bursting cell among the target and its neighbours votes for its own colour. burstsAt
    // has already ruled out '0', so the index stays within 0 to 5.
    std::array<int, 6> votes{};
    for (const Slot& s : spots) {
        if (reach.burstsAt(s.first, s.second)) {
            ++votes[static_cast<std::size_t>(reach.colourAt(s.first, s.second) - '1')];
        }
    }
    // max_element returns the first maximum, so a tie goes to the lower colour: two votes each for
    // '2' and '5' give '2'.
    const auto best = std::max_element(votes.begin(), votes.end());
    return *best > 0 ? static_cast<char>('1' + (best - votes.begin())) : '0';
}

// The colour that bursts nearest to a slot, for pieces still buried.
char nearestBurst(const LayoutGrid& grid, const Reach& reach, const Slot& target)
{
    char colour = '0';
    int best = 0;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            if (!reach.burstsAt(row, col)) {
                continue;
            }
            // Squared distance in half cells; rows lie sqrt(3) half cells apart.
            const int dx = LayoutGrid::halfX(row, col) - LayoutGrid::halfX(target.first, target.second);
            const int dy = row - target.first;
            // With this weighting all six neighbours are equally far: a step along the row gives
            // 2*2 + 0 = 4, a diagonal step 1*1 + 3*1 = 4.
            const int d = dx * dx + 3 * dy * dy;
            // The first burst found is taken whatever its distance, because best holds no real
            // value until then. On equal distance the earlier one stays, which is the one higher
            // up or further left.
            if (colour == '0' || d < best) {
                colour = reach.colourAt(row, col);
                best = d;
            }
        }
    }
    return colour;
}

// Iced cells read as '0' through colourAt, so they add nothing to the count of a real colour.
int reachableCells(const LayoutGrid& grid, const Reach& reach, char colour)
{
    int count = 0;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            count += (reach.colourAt(row, col) == colour && reach.reachable(row, col)) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// The palette needs at least one colour for the case where no burst is found: the fallback takes
// its first character, and the filling loop divides by the number of colours.
std::string presetFor(const LevelPlan& plan, const LayoutGrid& grid, const std::string& palette)
{
    std::vector<Slot> targets;
    // Scanning from the bottom row up puts the lowest targets first, so they decide the first
    // shots, and targets.front() is the lowest one.
    for (int row = grid.rows() - 1; row >= 0; --row) {
        for (int col = 0; col < kColumns; ++col) {
            const char k = grid.at(row, col);
            // Without an introduced feature the targets are the birds, kinds 'A' to 'F'.
            const bool wanted = plan.introduced ? carriesFeature(grid, row, col, *plan.introduced)
                                                : (k >= 'A' && k <= 'F');
            if (wanted) {
                targets.push_back({row, col});
            }
        }
    }
    const Reach reach(grid);
    std::string colours;
    for (const Slot& t : targets) {
        // Repeats are kept: two targets that burst in '2' give "22", so the launcher offers that
        // colour twice. At most three colours are gathered.
        if (const char c = teachingColour(grid, reach, t); c != '0') {
            colours += c;
        }
        if (colours.size() >= 3) {
            break;
        }
    }
    if (colours.empty() && !targets.empty()) {
        // Everything the page shows is still buried: open the way to it.
        if (const char c = nearestBurst(grid, reach, targets.front()); c != '0') {
            colours += c;
        }
    }
    if (colours.empty()) {
        colours = palette.substr(0, 1);
    }
    std::string preset;
    // The colours found are cycled to four bubbles: "13" becomes "1313" and "123" becomes "1231".
    for (std::size_t i = 0; preset.size() < 4; ++i) {
        preset += colours[i % colours.size()];
    }
    if (plan.level == 3) {
        // The swap page swaps the launcher when it closes: start with the
        // colour that has the fewest cells within reach, so the swap brings
        // the useful one up.
        char decoy = '0';
        // Read only once decoy is set, so the first candidate is taken whatever its count; on
        // equal counts the colour earlier in the palette stays.
        int fewest = 0;
        for (char c : palette) {
            // The useful colour cannot be its own decoy, or the swap would change nothing.
            if (c == preset[0]) {
                continue;
            }
            const int count = reachableCells(grid, reach, c);
            if (decoy == '0' || count < fewest) {
                decoy = c;
                fewest = count;
            }
        }
        // The decoy goes in front, so level 3 gets five bubbles: "2222" with decoy '5' becomes
        // "52222".
        preset.insert(preset.begin(), decoy);
    }
    return preset;
}
