#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/GridGeometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Renderer;
}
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
    /// A layer that leaves the scene (the level ends, mid-fall or not) takes
    /// its falling cells' bodies out of the shared physics at once: they are
    /// freed with the layer, not held until some later frame's step, and the
    /// next board's hanging check finds the bodies' lists at their usual size.
    void onExit() override;

    PopCell* cellAt(int row, int col) const {
        return GridGeometry::inGrid(row, col) ? grid[row][col] : nullptr;
    }
    /// Stores a cell in a slot (nullptr empties it); false outside the grid.
    bool setCell(int row, int col, PopCell* cell);
    /// Largest row index that holds a cell; -1 when the grid is empty.
    int lowestOccupiedRow() const;

    /// Visits only the cells that can show. The layer works out once per
    /// visit which band of its space the view sees; a cell whose pictures
    /// all lie above or below that band is left out (PopCell::visit asks
    /// hidesCell), so a deep board costs what its rows on screen cost.
    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint16_t cameraFlag) override;
    /// The cell layer whose visit is under way, if any.
    static const BubbleNode* inVisit() { return inVisit_; }
    /// Whether nothing the cell, a child of this layer, draws can reach the
    /// view of this layer's visit under way; layerWorld is the layer's world
    /// transform that visit hands its children. False whenever that cannot
    /// be told: outside the visit, with no view set, under a view that tilts
    /// the layer, or for a cell holding anything but plain pictures
    /// (effects, armatures and labels may reach anywhere).
    bool hidesCell(const PopCell& cell, const engine::Renderer& renderer, const engine::Mat4& layerWorld) const;
    /// Changes whenever the layer's world transform does; 0 when layerWorld
    /// is not the one the layer's visit computed.
    uint32_t stampOfView(const engine::Mat4& layerWorld) const { return worldStampOf(layerWorld); }
    /// Whether a hidden cell that has come to rest may have its one whole
    /// visit in this frame. A few hundred a frame: when a deep board's
    /// ripple ends, two thousand cells come to rest in the same frame, and
    /// walking them all at once made that the turn's slowest frame; the
    /// rest wait a frame or a few, as cheap as any hidden cell.
    bool takeWholeVisit() const {
        if (wholeVisitsLeft_ == 0) return false;
        --wholeVisitsLeft_;
        return true;
    }
    static constexpr int kWholeVisitsPerFrame = 256;

    PopCell* grid[kRows][kCols] = {};
    std::vector<std::string> specialLists[kRows][kCols];
    int rowCount = 1;
    std::array<bool, PRESENT_COUNT> presenceFlags{};

private:
    void createEffects();
    void measureView(const engine::Renderer& renderer, const engine::Mat4& layerWorld) const;

    // While a visit runs and the view allows it (Known): a point (x, y) of
    // the layer lands at clip y = clipYx_ * x + clipYy_ * y + clipY0_, and
    // the view shows clip y from -clipW_ to clipW_.
    enum class View { Unknown, Unmeasured, Known };
    mutable View viewState_ = View::Unknown;
    mutable float clipYx_ = 0, clipYy_ = 0, clipY0_ = 0, clipW_ = 1;
    mutable int wholeVisitsLeft_ = 0;  // in the visit under way
    static const BubbleNode* inVisit_;
};
