#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/GridGeometry.h"
#include "engine/scene/Node.h"

class PopCell;

/// Which kinds and special strings a level holds; each one decides a batch of
/// effects made ahead of use.
enum PresenceFlag : int {
    PRESENT_SPIDER = 0,   // 'S'
    PRESENT_BOMB,         // 'K'
    PRESENT_BIRD,         // 'A'..'F'
    PRESENT_ICE,          // "ice"
    PRESENT_TRANSPARENT,  // 'N'
    PRESENT_SPIRIT,       // "spirit"
    PRESENT_CHAMELEON,    // 'c'
    PRESENT_NAIL,         // "nail"
    PRESENT_PINECONE,     // 'P'
    PRESENT_SPIRIT_HOUSE, // 'w'
    PRESENT_FIRECRACKER,  // 'b'
    PRESENT_EGG,          // 'e'
    PRESENT_RADIAL,       // 'a', '7', '8', '9'
    PRESENT_BAT,          // "bat"
    PRESENT_COUNT
};

/// The cell layer: owns the grid of cells (row 0 at the top) and the special
/// strings of each slot, read from the level files. It scrolls vertically.
/// Every access goes through cellAt/setCell, which never leave the grid.
class BubbleNode : public engine::Node {
public:
    ENGINE_NODE_TYPE(BubbleNode)
    static constexpr int kRows = GridGeometry::kRows;
    static constexpr int kCols = GridGeometry::kCols;

    static BubbleNode* createWithLevel(int level);
    bool initWithLevel(int level);
    /// Builds the grid from one level element's row strings.
    void initMap(const std::vector<std::string>& rows);
    ~BubbleNode() override;

    PopCell* cellAt(int row, int col) const {
        return GridGeometry::inGrid(row, col) ? grid[row][col] : nullptr;
    }
    /// Stores a cell in a slot (nullptr empties it); false outside the grid.
    bool setCell(int row, int col, PopCell* cell);
    /// Largest row index that holds a cell; -1 when the grid is empty.
    int lowestOccupiedRow() const;

    PopCell* grid[kRows][kCols] = {};
    std::vector<std::string> specialLists[kRows][kCols];
    int rowCount = 1;
    std::array<bool, PRESENT_COUNT> presenceFlags{};

private:
    void createEffects();
};
