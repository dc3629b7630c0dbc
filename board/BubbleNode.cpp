/*
 * Turns a level number into a grid of cells. Special strings are filed by slot first, then each
 * layout's characters become cells that take up the strings waiting at their slot. While cells are
 * built, presence flags collect what the level holds, and the animation pool then prepares effects
 * for those kinds. The node owns its pool entries from initWithLevel until its destructor.
 */
#include "board/BubbleNode.h"

#include "board/FallingBody.h"
#include "board/LevelFiles.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/base/Log.h"

// The result of initWithLevel is not looked at: a level without a layout still gives a node, with
// an empty grid.
BubbleNode* BubbleNode::createWithLevel(int level) {
    return engine::createWith(new BubbleNode(), [&](BubbleNode& node) {
        if (!node.init()) return false;
        node.initWithLevel(level);
        return true;
    });
}

BubbleNode::~BubbleNode() { AnimationPool::getInstance()->releaseOwnedBy(this); }

void BubbleNode::onExit() {
    engine::Node::onExit();
    // Children without a body are passed over by disable, so the loop need not ask which ones are
    // falling.
    for (engine::Node* child : getChildren()) FallingBody::disable(child);
}

// Changes the grid pointer only. Adding or removing the child, its tag and its position are left
// to the caller.
bool BubbleNode::setCell(int row, int col, PopCell* cell) {
    if (!GridGeometry::inGrid(row, col)) return false;
    grid[row][col] = cell;
    return true;
}

int BubbleNode::lowestOccupiedRow() const {
    for (int r = kRows - 1; r >= 0; --r)
        for (int c = 0; c < kCols; ++c)
            if (grid[r][c]) return r;
    return -1;
}

bool BubbleNode::initWithLevel(int level) {
    // Bursts and sparks of many cells at once: their light goes out in a few
    // draw calls over the cells instead of two per cell.
    setBatchesEffects(true);
    for (auto& row : grid)
        for (PopCell*& cell : row) cell = nullptr;
    for (auto& row : specialLists)
        for (auto& list : row) list.clear();
    presenceFlags.fill(false);
    // The owner is set before the first preCreate; the destructor releases by the same pointer.
    AnimationPool::getInstance()->setOwner(this);
    AnimationPool::getInstance()->preCreate(GAME_EFF_BURST, 40);

    // Must run before the layouts are read, because initMap hands each slot's list to the new
    // cell. Several entries for one slot add up in file order.
    for (const LevelFiles::SpecialEntry& entry : LevelFiles::readSpecials(level)) {
        if (!GridGeometry::inGrid(entry.row, entry.col)) {
            engine::logWarning("level file %s: level %d special \"%s\" at row %d, column %d is outside the grid; ignored",
                        LevelFiles::kSpecialFile, level, entry.type.c_str(), entry.row, entry.col);
            continue;
        }
        specialLists[entry.row][entry.col].push_back(entry.type);
    }

    bool fileOk = false;
    std::vector<std::vector<std::string>> layouts = LevelFiles::readLayouts(level, LevelFiles::kLayoutFile, &fileOk);
    if (layouts.empty()) {
        // An unreadable file was already logged by the reader, so only a readable file without
        // this level is reported here.
        if (fileOk)
            engine::logWarning("level file %s: no layout for level %d; the board is empty", LevelFiles::kLayoutFile, level);
        initMap({});
    }
    for (const auto& rows : layouts) initMap(rows);
    return true;
}

void BubbleNode::initMap(const std::vector<std::string>& rows) {
    setAnchorPoint({0, 0});
    GridGeometry g = GridGeometry::current();
    size_t rowTotal = rows.size();
    // Clipping here keeps r below kRows, so the grid accesses in the loop need no check of their
    // own.
    if (rowTotal > static_cast<size_t>(kRows)) {
        engine::logWarning("level file %s: %zu rows, more than the grid's %d; the rest is ignored", LevelFiles::kLayoutFile,
                    rowTotal, kRows);
        rowTotal = kRows;
    }
    for (size_t i = 0; i < rowTotal; ++i) {
        const std::string& text = rows[i];
        int r = static_cast<int>(i);
        // A row shorter than kCols leaves its remaining slots untouched.
        for (int j = 0; j < kCols && j < static_cast<int>(text.size()); ++j) {
            char code = text[j];
            // With a second layout, '0' does not clear a cell placed by the first.
            if (code == '0') continue;
            std::vector<std::string>& specials = specialLists[r][j];
            PopCell* cell = specials.empty() ? PopCell::createWithType(code, r, j)
                                             : PopCell::createWithType(code, r, j, specials);
            if (!cell) continue;
            // Runs only for slots that got a cell, so a special on an empty slot prepares no
            // effects.
            for (const std::string& s : specials) {
                if (s == "nail") presenceFlags[PRESENT_NAIL] = true;
                else if (s == "ice") presenceFlags[PRESENT_ICE] = true;
                else if (s == "spirit") presenceFlags[PRESENT_SPIRIT] = true;
                else if (s == "bat") presenceFlags[PRESENT_BAT] = true;
            }
            // Row 3, column 7 gives 100307; columns stay below 100, so no two slots share a tag.
            cell->setTag(r * 100 + j + 100000);
            AnimationPool::sizeCircleTo(cell);
            cell->setPosition(g.slotCentre(r, j));
            // A cell read twice (two entries for one level) replaces the first.
            if (PopCell* old = grid[r][j]) old->removeFromParent();
            addChild(cell, (cell->hasNail || cell->hasIce) ? 2 : 1);
            grid[r][j] = cell;
            // Case matters: 'c' is the chameleon, while 'C' reaches the default and counts as a
            // bird.
            switch (code) {
                case 'S': presenceFlags[PRESENT_SPIDER] = true; break;
                case 'K': presenceFlags[PRESENT_BOMB] = true; break;
                case 'N': presenceFlags[PRESENT_TRANSPARENT] = true; break;
                case 'c': presenceFlags[PRESENT_CHAMELEON] = true; break;
                case 'P': presenceFlags[PRESENT_PINECONE] = true; break;
                case 'w': presenceFlags[PRESENT_SPIRIT_HOUSE] = true; break;
                case 'b': presenceFlags[PRESENT_FIRECRACKER] = true; break;
                case 'e': presenceFlags[PRESENT_EGG] = true; break;
                case 'a': case '7': case '8': case '9': presenceFlags[PRESENT_RADIAL] = true; break;
                default:
                    if (PopCell::isBirdCode(code)) presenceFlags[PRESENT_BIRD] = true;
                    break;
            }
        }
    }
    int rowsRead = static_cast<int>(rowTotal);
    setContentSize({g.W, rowsRead > 0 ? g.rowY(rowsRead - 1) : 0.f});
    engine::Node* ceiling = CellArt::frameSprite("Ding.png");
    ceiling->setPosition({g.W / 2.f, g.H - 85.f});
    addChild(ceiling);
    // One more than the rows read: 10 rows give 11, an empty layout gives 1.
    rowCount = rowsRead + 1;
    // Comes after the loop, when this layout's flags are complete.
    createEffects();
}

void BubbleNode::createEffects() {
    AnimationPool* pool = AnimationPool::getInstance();
    pool->preCreate(GAME_EFF_SUPER_BOMB, 1);
    const auto& f = presenceFlags;
    if (f[PRESENT_SPIDER]) pool->preCreate(GAME_EFF_SPIDER, 10);
    if (f[PRESENT_BOMB]) pool->preCreate(GAME_EFF_BOMB, 20);
    if (f[PRESENT_BIRD]) {
        pool->preCreate(GAME_EFF_BIRD_STARS, 10);
        // Relies on the six bird values being consecutive in the enum; a value inserted between
        // them would be created too.
        for (int k = GAME_EFF_BIRD_1; k <= GAME_EFF_BIRD_6; ++k) pool->preCreate(static_cast<GAME_EFF_TYPE>(k), 3);
    }
    if (f[PRESENT_ICE]) pool->preCreate(GAME_EFF_ICE, 20);
    if (f[PRESENT_TRANSPARENT]) pool->preCreate(GAME_EFF_TRANSPARENT, 20);
    if (f[PRESENT_SPIRIT]) pool->preCreate(GAME_EFF_SPIRIT, 10);
    if (f[PRESENT_CHAMELEON]) pool->preCreate(GAME_EFF_CHAMELEON, 40);
    if (f[PRESENT_NAIL]) pool->preCreate(GAME_EFF_NAIL, 10);
    if (f[PRESENT_PINECONE]) {
        pool->preCreate(GAME_EFF_PINECONE, 10);
        pool->preCreate(GAME_EFF_PINECONE_FRUIT, 40);
    }
    if (f[PRESENT_SPIRIT_HOUSE]) {
        // The two similar names are separate effects, both prepared under one flag.
        pool->preCreate(GAME_EFF_HOUSE_SPIRIT, 40);
        pool->preCreate(GAME_EFF_SPIRIT_HOUSE, 5);
    }
    if (f[PRESENT_FIRECRACKER]) {
        pool->preCreate(GAME_EFF_FIRECRACKER, 10);
        pool->preCreate(GAME_EFF_FIREWORK, 20);
    }
    if (f[PRESENT_EGG]) pool->preCreate(GAME_EFF_EGG, 5);
    // One batch of 10 serves all four radial codes, however many of them occur.
    if (f[PRESENT_RADIAL]) pool->preCreate(GAME_EFF_RADIAL, 10);
    if (f[PRESENT_BAT]) pool->preCreate(GAME_EFF_BAT, 20);
}
