#pragma once

#include "tools/levelgen/LevelTypes.h"

#include <string>
#include <utility>
#include <vector>

using Slot = std::pair<int, int>; // (row, column)

// The level being built: kind codes, overlay strings and the slots already
// spoken for (birds and their rings, turntable rings) on the board's offset
// grid, where odd rows sit half a cell to the right and so use columns 0..10.
class LayoutGrid {
public:
    explicit LayoutGrid(int rows);

    int rows() const { return static_cast<int>(kinds.size()); }

    // Whether a column exists in a row at all: an odd row's column 11 lies half
    // outside the screen, so level layouts never use it.
    static bool columnUsable(int row, int col);
    bool inside(int row, int col) const;

    // Horizontal position in half cells, 1..23, and the distance from the
    // board's vertical centre line in half cells. Shapes and colours that
    // depend only on that distance are mirror-symmetric.
    static int halfX(int row, int col) { return 2 * col + 1 + (row & 1); }
    static int centreDistance(int row, int col);
    static int mirrorColumn(int row, int col) { return (row & 1) ? 10 - col : 11 - col; }

    char at(int row, int col) const { return kinds[row][col]; }
    void set(int row, int col, char kind) { kinds[row][col] = kind; }
    bool occupied(int row, int col) const { return inside(row, col) && kinds[row][col] != '0'; }
    bool isColour(int row, int col) const;
    bool rowEmpty(int row) const { return kinds[row].find_first_not_of('0') == std::string::npos; }

    std::vector<std::string>& overlays(int row, int col) { return overlayLists[row][col]; }
    const std::vector<std::string>& overlays(int row, int col) const { return overlayLists[row][col]; }
    bool hasOverlays(int row, int col) const { return !overlayLists[row][col].empty(); }

    bool reserved(int row, int col) const { return reservedSlots[row][col]; }
    void reserve(int row, int col) { reservedSlots[row][col] = true; }

    // The six neighbours in the board's order, limited to this layout's rows.
    std::vector<Slot> neighbours(int row, int col) const;

    // Empties every cell that does not hang from the top row through occupied
    // neighbours; such cells would fall at the first check of the level.
    void removeUnhung();
    // Drops empty rows at the bottom.
    void trimEmptyRows();

    // For every occupied slot, how many cells a shot has to clear before it
    // can touch it: 0 beside the open space that reaches up from below the
    // board, one more for each cell in between. Empty slots read -1.
    std::vector<std::vector<int>> coverDepths() const;

    int countCells() const;
    std::vector<std::string> rowStrings() const;
    std::vector<SlotSpecial> specials() const;

private:
    std::vector<std::string> kinds;
    std::vector<std::vector<std::vector<std::string>>> overlayLists;
    std::vector<std::vector<bool>> reservedSlots;
};
