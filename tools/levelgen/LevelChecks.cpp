/*
 * Judges a layout by walking over neighbouring slots, without changing the grid. matchingColour
 * decides what may join a group, so the burst check and the top-row counts agree on what a group
 * is; hangingWithout then tells what still holds to the ceiling once a group is gone. The cover
 * and lone-cell checks look only at direct neighbours and read the kind codes themselves, ice or
 * not.
 */
#include "tools/levelgen/LevelChecks.h"

#include <algorithm>
#include <vector>

namespace {

// The colour a cell matches with, or '0' when it never joins a match
// (specials, obstacles and iced cells).
char matchingColour(const LayoutGrid& grid, int row, int col)
{
    // Ice is tested before the kind code, so an iced bird joins no group either.
    const auto& overlays = grid.overlays(row, col);
    if (std::find(overlays.begin(), overlays.end(), "ice") != overlays.end()) {
        return '0';
    }
    const char k = grid.at(row, col);
    if (k >= 'A' && k <= 'F') {
        // Birds 'A' to 'F' lie 16 above '1' to '6' in ASCII, so bird 'C' matches colour '3'.
        return static_cast<char>(k - 16);
    }
    return (k >= '1' && k <= '6') ? k : '0';
}

using Mask = std::vector<std::vector<bool>>;

// Spreads from the occupied top-row cells through occupied neighbours and marks what it reaches.
// An obstacle or iced cell carries the hold like a colour cell does. The removed mask must have
// the grid's dimensions.
Mask hangingWithout(const LayoutGrid& grid, const Mask& removed)
{
    Mask hung(grid.rows(), std::vector<bool>(kColumns, false));
    std::vector<Slot> todo;
    for (int c = 0; c < kColumns; ++c) {
        if (grid.occupied(0, c) && !removed[0][c]) {
            hung[0][c] = true;
            todo.push_back({0, c});
        }
    }
    while (!todo.empty()) {
        const Slot s = todo.back();
        todo.pop_back();
        for (const Slot& n : grid.neighbours(s.first, s.second)) {
            if (grid.occupied(n.first, n.second) && !removed[n.first][n.second] && !hung[n.first][n.second]) {
                // Marking on push, not on pop, keeps a slot from entering the list twice.
                hung[n.first][n.second] = true;
                todo.push_back(n);
            }
        }
    }
    return hung;
}

} // namespace

bool fallsToOneBurst(const LayoutGrid& grid, int goalType)
{
    // Kept across all starting cells, so a group is examined once, from its first cell in reading
    // order.
    Mask seen(grid.rows(), std::vector<bool>(kColumns, false));
    for (int row = 0; row < grid.rows(); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const char colour = matchingColour(grid, row, col);
            if (colour == '0' || seen[row][col]) {
                continue;
            }
            // Fresh for each group, because hangingWithout must take away this group alone and not
            // the earlier ones that seen also holds.
            Mask group(grid.rows(), std::vector<bool>(kColumns, false));
            std::vector<Slot> members = {{row, col}};
            seen[row][col] = group[row][col] = true;
            // The list grows while it is walked, so it is indexed: push_back may move the storage
            // and would invalidate iterators.
            for (std::size_t i = 0; i < members.size(); ++i) {
                for (const Slot& n : grid.neighbours(members[i].first, members[i].second)) {
                    if (!seen[n.first][n.second] && matchingColour(grid, n.first, n.second) == colour) {
                        seen[n.first][n.second] = group[n.first][n.second] = true;
                        members.push_back(n);
                    }
                }
            }
            // A shot makes a group of two into a burst of three.
            if (members.size() < 2) {
                continue;
            }
            if (goalType == GoalWater) {
                const auto top = std::count_if(members.begin(), members.end(),
                                               [](const Slot& s) { return s.first == 0; });
                if (top >= 6) {
                    return true;
                }
                continue;
            }
            // Birds in the group are missing from hung too, so burst and fallen birds need no
            // separate test. On a board with no birds the first group of two already gives true.
            const Mask hung = hangingWithout(grid, group);
            bool birdLeft = false;
            for (int r = 0; r < grid.rows() && !birdLeft; ++r) {
                for (int c = 0; c < kColumns && !birdLeft; ++c) {
                    const char k = grid.at(r, c);
                    birdLeft = k >= 'A' && k <= 'F' && hung[r][c];
                }
            }
            if (!birdLeft) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// Starts only from the top row, so groups that never reach it give no entry. The fill still runs
// through lower rows: two top cells of one colour linked through row 1 make one entry of 2, not
// two of 1.
std::vector<int> topCellsPerGroup(const LayoutGrid& grid, bool centrePairAsOne)
{
    Mask seen(grid.rows(), std::vector<bool>(kColumns, false));
    std::vector<int> counts;
    for (int col = 0; col < kColumns; ++col) {
        const char colour = matchingColour(grid, 0, col);
        if (colour == '0' || seen[0][col]) {
            continue;
        }
        std::vector<Slot> members = {{0, col}};
        seen[0][col] = true;
        int top = 0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Columns 5 and 6 mirror each other on the top row, so they always share a colour.
            const bool secondOfPair = centrePairAsOne && members[i].second == kColumns / 2;
            // A group holding top columns 4 to 7 counts 3 with the pair as one, since column 6 is
            // skipped, and 4 without.
            top += members[i].first == 0 && !secondOfPair ? 1 : 0;
            for (const Slot& n : grid.neighbours(members[i].first, members[i].second)) {
                if (!seen[n.first][n.second] && matchingColour(grid, n.first, n.second) == colour) {
                    seen[n.first][n.second] = true;
                    members.push_back(n);
                }
            }
        }
        counts.push_back(top);
    }
    return counts;
}

} // namespace

int mostTopCellsInAGroup(const LayoutGrid& grid, bool centrePairAsOne)
{
    int most = 0;
    for (int top : topCellsPerGroup(grid, centrePairAsOne)) {
        most = std::max(most, top);
    }
    return most;
}

int topCellsOverLimit(const LayoutGrid& grid, int maxTop, bool centrePairAsOne)
{
    int over = 0;
    for (int top : topCellsPerGroup(grid, centrePairAsOne)) {
        // Groups under the limit add 0 rather than offsetting others: counts 3, 1 and 2 with a
        // limit of 1 give 2 + 0 + 1 = 3.
        over += std::max(0, top - maxTop);
    }
    return over;
}

bool birdsUnderCover(const LayoutGrid& grid, int cover)
{
    const auto depth = grid.coverDepths();
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const char k = grid.at(r, c);
            if (k < 'A' || k > 'F') {
                continue;
            }
            int ring = 0;
            for (const Slot& n : grid.neighbours(r, c)) {
                if (!grid.occupied(n.first, n.second)) {
                    continue;
                }
                ++ring;
                if (depth[n.first][n.second] < cover) {
                    return false;
                }
            }
            // Empty slots were skipped above, so a gap in the ring fails the bird just as the
            // board's edge does. A board without birds passes.
            if (ring < 6) {
                return false;
            }
        }
    }
    return true;
}

bool tooManyLoneCells(const LayoutGrid& grid)
{
    int cells = 0;
    int lone = 0;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const char k = grid.at(r, c);
            if (k < '1' || k > '6') {
                continue;
            }
            ++cells;
            bool joined = false;
            for (const Slot& n : grid.neighbours(r, c)) {
                const char m = grid.at(n.first, n.second);
                // Birds can join a colour cell but are not themselves counted in cells or lone.
                joined = joined || m == k || (m >= 'A' && m <= 'F' && m - 16 == k);
            }
            lone += joined ? 0 : 1;
        }
    }
    // Whole-number form of lone / cells > 0.1, which also copes with no cells: of 30 cells, 3 lone
    // ones pass and 4 are too many.
    return lone * 10 > cells;
}
