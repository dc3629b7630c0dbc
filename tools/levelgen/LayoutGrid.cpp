/*
 * Stores the board as three parallel tables of kinds, overlays and reservations, and answers
 * questions of adjacency on its offset rows. Both searches step through neighbours: removeUnhung
 * floods from the top row to find what hangs, coverDepths from the bottom to find what a shot can
 * touch. Nothing derived is cached, so results describe the grid at the time of the call. Trimming
 * belongs after removeUnhung, which can empty the bottom rows.
 */
#include "tools/levelgen/LayoutGrid.h"

#include <cstdlib>

// Each row gets kColumns slots, odd rows too, so the tables stay rectangular; columnUsable is what
// rules out the last slot of an odd row.
LayoutGrid::LayoutGrid(int rowCount)
    : kinds(rowCount, std::string(kColumns, '0')),
      overlayLists(rowCount, std::vector<std::vector<std::string>>(kColumns)),
      reservedSlots(rowCount, std::vector<bool>(kColumns, false))
{
}

// The row is used only for its parity and is not range-checked, so callers may also ask about the
// row just below the board.
bool LayoutGrid::columnUsable(int row, int col)
{
    return col >= 0 && col < kColumns && !((row & 1) && col == kColumns - 1);
}

bool LayoutGrid::inside(int row, int col) const
{
    return row >= 0 && row < rows() && columnUsable(row, col);
}

// The centre line lies kColumns half cells from the left. On an even row columns 5 and 6 sit at 11
// and 13, both at distance 1; on an odd row column 5 sits at 12, distance 0.
int LayoutGrid::centreDistance(int row, int col)
{
    return std::abs(halfX(row, col) - kColumns);
}

bool LayoutGrid::isColour(int row, int col) const
{
    if (!inside(row, col)) {
        return false;
    }
    const char k = kinds[row][col];
    return k >= '1' && k <= '6';
}

std::vector<Slot> LayoutGrid::neighbours(int row, int col) const
{
    std::vector<Slot> candidates;
    if (row & 1) {
        candidates = {{row - 1, col}, {row - 1, col + 1}, {row, col - 1},
                      {row, col + 1}, {row + 1, col}, {row + 1, col + 1}};
    } else {
        candidates = {{row - 1, col - 1}, {row - 1, col}, {row, col - 1},
                      {row, col + 1}, {row + 1, col - 1}, {row + 1, col}};
    }
    std::vector<Slot> result;
    // Border slots simply get fewer neighbours: (0,0) keeps only (0,1) and, if there is a second
    // row, (1,0).
    for (const Slot& s : candidates) {
        if (inside(s.first, s.second)) {
            result.push_back(s);
        }
    }
    return result;
}

void LayoutGrid::removeUnhung()
{
    std::vector<std::vector<bool>> hung(rows(), std::vector<bool>(kColumns, false));
    std::vector<Slot> todo;
    for (int c = 0; c < kColumns; ++c) {
        if (occupied(0, c)) {
            hung[0][c] = true;
            todo.push_back({0, c});
        }
    }
    while (!todo.empty()) {
        const Slot s = todo.back();
        todo.pop_back();
        for (const Slot& n : neighbours(s.first, s.second)) {
            if (occupied(n.first, n.second) && !hung[n.first][n.second]) {
                hung[n.first][n.second] = true;
                todo.push_back(n);
            }
        }
    }
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Empty slots are never marked as hung, so stray overlays on them are cleared as well.
            // Reservations are left as they were.
            if (!hung[r][c]) {
                kinds[r][c] = '0';
                overlayLists[r][c].clear();
            }
        }
    }
}

std::vector<std::vector<int>> LayoutGrid::coverDepths() const
{
    // Marks an occupied cell the walk has not reached. The value stays in the result for cells cut
    // off from the reachable ones by empty slots, so callers can meet 1048576 as a depth.
    const int unknown = 1 << 20;
    std::vector<std::vector<int>> depth(rows(), std::vector<int>(kColumns, -1));
    // The open space: empty slots joined to the row below the board.
    std::vector<std::vector<bool>> open(rows(), std::vector<bool>(kColumns, false));
    std::vector<Slot> todo;
    const int last = rows() - 1;
    for (int c = 0; c < kColumns; ++c) {
        if (columnUsable(last, c) && !occupied(last, c)) {
            open[last][c] = true;
            todo.push_back({last, c});
        }
    }
    while (!todo.empty()) {
        const Slot s = todo.back();
        todo.pop_back();
        for (const Slot& n : neighbours(s.first, s.second)) {
            if (columnUsable(n.first, n.second) && !occupied(n.first, n.second) && !open[n.first][n.second]) {
                open[n.first][n.second] = true;
                todo.push_back(n);
            }
        }
    }
    // Breadth first through the cells, from those a shot touches at once.
    std::vector<Slot> frontier;
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!occupied(r, c)) {
                continue;
            }
            depth[r][c] = unknown;
            // A cell in the last row borders the space below the board, so a shot touches it even
            // when no slot of the layout beside it is open.
            bool touched = r == last;
            for (const Slot& n : neighbours(r, c)) {
                touched = touched || open[n.first][n.second];
            }
            if (touched) {
                depth[r][c] = 0;
                frontier.push_back({r, c});
            }
        }
    }
    // The list grows while it is walked, hence the index loop and the copy of the slot: push_back
    // may move the elements. First in, first out order means a cell's first depth is its smallest,
    // so a cell directly behind a touched one gets 1 and the next 2.
    for (std::size_t i = 0; i < frontier.size(); ++i) {
        const Slot s = frontier[i];
        for (const Slot& n : neighbours(s.first, s.second)) {
            if (occupied(n.first, n.second) && depth[n.first][n.second] == unknown) {
                depth[n.first][n.second] = depth[s.first][s.second] + 1;
                frontier.push_back(n);
            }
        }
    }
    return depth;
}

void LayoutGrid::trimEmptyRows()
{
    // One row is kept even on an empty board, which leaves coverDepths a last row to start from.
    // The three tables shrink together so that their indices keep matching.
    while (rows() > 1 && kinds.back().find_first_not_of('0') == std::string::npos) {
        kinds.pop_back();
        overlayLists.pop_back();
        reservedSlots.pop_back();
    }
}

int LayoutGrid::countCells() const
{
    int n = 0;
    for (const std::string& row : kinds) {
        for (char k : row) {
            n += k != '0';
        }
    }
    return n;
}

std::vector<std::string> LayoutGrid::rowStrings() const
{
    return kinds;
}

// Gives one entry per overlay, row by row, so a slot with two overlays appears twice, in the order
// they were added to its list.
std::vector<SlotSpecial> LayoutGrid::specials() const
{
    std::vector<SlotSpecial> result;
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            for (const std::string& type : overlayLists[r][c]) {
                result.push_back({r, c, type});
            }
        }
    }
    return result;
}
