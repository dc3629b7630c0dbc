/*
 * Builds cell layers from level layouts and checks which slots get filled, which effects are made
 * ahead in the shared AnimationPool, and what is logged when a layout is missing, malformed or too
 * large. load hangs each layer in the running scene, and the tests then read its grid and flags
 * and the pool directly. Effects belong to the layer they were made for, so tests that count them
 * also remove layers and let a frame pass before counting again.
 */
#include <gtest/gtest.h>

#include "board/BubbleNode.h"
#include "board/GridGeometry.h"
#include "board/LevelFiles.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "engine/base/Log.h"
#include "tests/board/BoardFixture.h"

namespace {

class LevelLoadTest : public boardtest::BoardFixture {
protected:
    // The layer has to be in the scene, because removeFromParent is how a test later ends the
    // layer and, with it, its effects.
    BubbleNode* load(int level) {
        LevelFiles::beginLevel();
        BubbleNode* node = BubbleNode::createWithLevel(level);
        scene()->addChild(node);
        return node;
    }
    int cellCount(const BubbleNode& node) {
        int n = 0;
        for (auto& row : node.grid)
            for (PopCell* c : row) n += c ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(LevelLoadTest, RowStringsFillColumnsUpToTwelve) {
    BubbleNode* node = load(1);
    EXPECT_EQ(node->grid[0][0], nullptr);
    for (int c = 1; c <= 3; ++c) {
        ASSERT_NE(node->grid[0][c], nullptr);
        // Column 0 is empty and columns 1 to 3 hold '1' to '3', so a shift by one column would
        // show up as a wrong kind.
        EXPECT_EQ(node->grid[0][c]->kind, '0' + c);
    }
    for (int c = 4; c < 12; ++c) EXPECT_EQ(node->grid[0][c], nullptr);
    for (int c = 0; c < 12; ++c) ASSERT_NE(node->grid[1][c], nullptr) << c;  // "ab" past column 11 ignored
    EXPECT_EQ(node->grid[1][11]->kind, '6');
    EXPECT_EQ(cellCount(*node), 3 + 12 + 1);
    // rowCount is one more than the rows of the layout: 4 rows give 5 here, 200 give 201 and an
    // empty board gives 1.
    EXPECT_EQ(node->rowCount, 5);

    PopCell* cell = node->grid[1][4];
    // The tag encodes the slot as row * 100 + column + 100000, so (1, 4) has 100104. Columns stay
    // below 12, so two slots cannot share a tag.
    EXPECT_EQ(cell->getTag(), 1 * 100 + 4 + 100000);
    EXPECT_EQ(cell->getParent(), node);
    EXPECT_EQ(cell->getPosition(), GridGeometry(800, 1280).slotCentre(1, 4));
    // Cloud and ice on (0, 1), a nail on (1, 0): raised above the plain cells.
    EXPECT_TRUE(node->grid[0][1]->hasCloud && node->grid[0][1]->hasIce);
    EXPECT_EQ(node->grid[0][1]->getLocalZOrder(), 2);
    EXPECT_EQ(node->grid[1][0]->getLocalZOrder(), 2);
    EXPECT_EQ(node->grid[1][1]->getLocalZOrder(), 1);
    EXPECT_EQ(node->grid[1][5]->doubleLayer, '2');
    EXPECT_EQ(node->specialLists[0][1], (std::vector<std::string>{"cloud", "ice"}));
    EXPECT_FLOAT_EQ(node->getContentSize().height, GridGeometry(800, 1280).rowY(3));
}

TEST_F(LevelLoadTest, EffectsAreMadeAheadOncePerKindPresent) {
    AnimationPool* pool = AnimationPool::getInstance();
    BubbleNode* plain = load(1);
    EXPECT_EQ(pool->countOfKind(GAME_EFF_BURST), 40);
    EXPECT_EQ(pool->countOfKind(GAME_EFF_SUPER_BOMB), 1);
    // 40 bursts and 1 super bomb are made for this plain level too, which gives the 41; a kind
    // found on the board adds its whole batch once.
    EXPECT_EQ(pool->effects.size(), 41u + 20u + 10u);  // ice 20 and nail 10 from the specials
    EXPECT_TRUE(plain->presenceFlags[PRESENT_ICE]);
    EXPECT_TRUE(plain->presenceFlags[PRESENT_NAIL]);
    EXPECT_FALSE(plain->presenceFlags[PRESENT_BIRD]);
    plain->removeFromParent();
    frames(1);
    EXPECT_TRUE(pool->effects.empty());  // the cell layer takes its effects with it

    BubbleNode* full = load(2);
    // Level 2 has every kind on it, so each flag is up and each row of the table below is put to
    // use.
    for (int f = 0; f < PRESENT_COUNT; ++f) EXPECT_TRUE(full->presenceFlags[f]) << f;
    struct Count {
        GAME_EFF_TYPE type;
        int count;
    };
    const Count counts[] = {
        {GAME_EFF_BURST, 40}, {GAME_EFF_SUPER_BOMB, 1}, {GAME_EFF_SPIDER, 10}, {GAME_EFF_BOMB, 20},
        {GAME_EFF_BIRD_STARS, 10}, {GAME_EFF_BIRD_1, 3}, {static_cast<GAME_EFF_TYPE>(5), 3}, {GAME_EFF_BIRD_6, 3},
        {GAME_EFF_ICE, 20}, {GAME_EFF_TRANSPARENT, 20}, {GAME_EFF_SPIRIT, 10}, {GAME_EFF_CHAMELEON, 40},
        {GAME_EFF_NAIL, 10}, {GAME_EFF_PINECONE, 10}, {GAME_EFF_PINECONE_FRUIT, 40}, {GAME_EFF_HOUSE_SPIRIT, 40},
        {GAME_EFF_SPIRIT_HOUSE, 5}, {GAME_EFF_FIRECRACKER, 10}, {GAME_EFF_FIREWORK, 20}, {GAME_EFF_EGG, 5},
        {GAME_EFF_RADIAL, 10}, {GAME_EFF_BAT, 20}, {GAME_EFF_NONE, 0},
    };
    for (const Count& c : counts) EXPECT_EQ(pool->countOfKind(c.type), c.count) << c.type;
    // Two birds, one batch: in table order after the always rows.
    EXPECT_EQ(pool->effects[41]->kind, GAME_EFF_SPIDER);
    EXPECT_EQ(pool->effects.back()->kind, GAME_EFF_BAT);
    // A bird keeps its ordinary kind; being a bird is a separate flag on the cell.
    EXPECT_EQ(full->grid[0][1]->kind, '1');
    EXPECT_TRUE(full->grid[0][1]->isBird);
}

TEST_F(LevelLoadTest, TheNextLevelKeepsItsEffectsWhenTheLastOneGoes) {
    AnimationPool* pool = AnimationPool::getInstance();
    BubbleNode* last = load(1);
    size_t lastCount = pool->effects.size();
    BubbleNode* next = load(4);  // made while the last level still runs
    // Both levels share one pool, so the new level's part is the growth since lastCount. Removing
    // the old level must take exactly the other part.
    size_t nextCount = pool->effects.size() - lastCount;
    ASSERT_GT(nextCount, 0u);
    last->removeFromParent();
    frames(1);
    EXPECT_EQ(pool->effects.size(), nextCount);
    // Effects made during play belong to the running level.
    pool->getAnAnimations(GAME_EFF_EGG);
    next->removeFromParent();
    frames(1);
    EXPECT_TRUE(pool->effects.empty());
}

TEST_F(LevelLoadTest, NothingOutsideTheGridIsReadOrWritten) {
    BubbleNode* node = load(3);  // 205 rows and three specials outside the grid
    // Of the 205 rows, those with index 0 to 199 are kept, and rowCount is again one more than the
    // rows.
    EXPECT_EQ(node->rowCount, 201);
    EXPECT_NE(node->grid[199][0], nullptr);
    EXPECT_EQ(node->lowestOccupiedRow(), 199);
    // Slots past either end of the grid read as empty, and a write to one is refused with false,
    // so callers need no range check of their own.
    EXPECT_EQ(node->cellAt(200, 0), nullptr);
    EXPECT_EQ(node->cellAt(-1, 0), nullptr);
    EXPECT_EQ(node->cellAt(0, 12), nullptr);
    EXPECT_FALSE(node->setCell(200, 0, nullptr));
    // The lines are taken after the calls above, so a count of 3, one for each special, also shows
    // that those calls add no such line.
    auto lines = engine::takeLogLines();
    int outside = 0;
    for (const std::string& l : lines) outside += l.find("outside the grid") != std::string::npos ? 1 : 0;
    EXPECT_EQ(outside, 3);
    EXPECT_FALSE(node->presenceFlags[PRESENT_ICE]);
}

TEST_F(LevelLoadTest, MissingOrMalformedLayoutGivesAnEmptyBoard) {
    // "broken" gives a malformed layout for level 1, while "levels" has none for level 99. Both
    // must end in the same empty board.
    for (const char* folder : {"broken", "levels"}) {
        useFixture(folder);
        // Lines from earlier work are dropped first, so the file name found below can only come
        // from this load.
        engine::takeLogLines();
        BubbleNode* node = load(folder[0] == 'b' ? 1 : 99);
        EXPECT_EQ(node->lowestOccupiedRow(), -1) << folder;
        EXPECT_EQ(node->rowCount, 1) << folder;
        bool named = false;
        for (const std::string& l : engine::takeLogLines()) named |= l.find("xml/Tindleweft.xml") != std::string::npos;
        EXPECT_TRUE(named) << folder;
        node->removeFromParent();
    }
}
