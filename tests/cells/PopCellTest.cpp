/*
 * Builds cells from one-character codes and checks what comes out: kind, flags, picture, rotation,
 * overlays and score font. Each cell is made by PopCell::createWithType, with or without a list of
 * special strings, and its sprites are identified by the content name that CellArt reports for
 * them. The tests keep no cells for one another; what they share is the setup of the BoardFixture
 * base.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "tests/board/BoardFixture.h"

namespace {

class CellTest : public boardtest::BoardFixture {};

// Compares text rather than pointers: setFlagNames yields C strings, and two equal names may sit
// at different addresses.
bool hasFlag(const PopCell& cell, const char* name) {
    auto names = cell.setFlagNames();
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return std::string(n) == name; });
}

}  // namespace

TEST_F(CellTest, KindTableSetsKindFlagsAndPictures) {
    struct Case {
        char code;
        char kind;
        std::vector<const char*> flags;
        const char* body;
        float rotation;
    };
    // Code and kind are separate columns because they can differ: '3' and 'C' both end as kind
    // '3', yet the first carries isColour and the second isBird.
    const std::vector<Case> cases = {
        {'3', '3', {"isColour"}, "PopColor3.png", 0},
        {'C', '3', {"isBird"}, "qipao.png", 0},
        {'G', 'G', {"isMissile", "isSpecial"}, "mogu.png", -90},
        {'h', 'h', {"isMissile", "isSpecial"}, "mogu.png", 30},
        {'I', 'I', {"isMissile", "isSpecial"}, "mogu.png", 0},
        {'8', '8', {"isSpecial", "isRadial"}, "radial.png", 0},
        {'K', 'K', {"isSpecial"}, "PopColorK.png", 0},
        {'T', 'T', {"isSpecial"}, "PopColorT.png", 0},
        {'b', 'b', {"isSpecial"}, "PopColorb.png", 0},
        {'w', 'w', {"isSpecial"}, "PopColorw.png", 0},
        {'P', 'P', {}, "PopColorP.png", 0},
        {'N', 'N', {}, "PopColorN.png", 0},
        {'S', 'S', {}, "spider.png", 0},
        {'!', '!', {"isSpecial"}, "Bomb.png", 0},
        {'t', 't', {"isSpecial"}, "Vine.png", 0},
        {'Z', 'Z', {}, "colorBall.png", 0},
        {'X', 'X', {}, "PopColorX.png", 0},  // no entry: an inert cell of its own picture
    };
    for (const Case& k : cases) {
        PopCell* cell = PopCell::createWithType(k.code, 2, 3);
        // A fatal check, because the lines below dereference the cell. The streamed code tells
        // which row failed.
        ASSERT_NE(cell, nullptr) << k.code;
        EXPECT_EQ(cell->kind, k.kind) << k.code;
        // Both lists become std::string so that the comparison is by text. Comparing vectors also
        // fixes the order, so 'G' must give isMissile before isSpecial.
        std::vector<std::string> expected(k.flags.begin(), k.flags.end());
        std::vector<std::string> actual;
        for (const char* n : cell->setFlagNames()) actual.emplace_back(n);
        EXPECT_EQ(actual, expected) << k.code;
        EXPECT_EQ(CellArt::contentName(cell->bodySprite), k.body) << k.code;
        EXPECT_FLOAT_EQ(cell->getRotation(), k.rotation) << k.code;
        EXPECT_EQ(cell->row, 2);
        EXPECT_EQ(cell->col, 3);
        EXPECT_EQ(cell->doubleLayer, '?');
        EXPECT_EQ(cell->matchColour, '?');
    }
    PopCell* radial = PopCell::createWithType('9', -1, -1);
    EXPECT_FLOAT_EQ(radial->bodySprite->getRotation(), -30.f);  // only the body turns
    PopCell* marker = PopCell::createWithType('M', -1, -1);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(CellArt::contentName(marker->bodySprite), "miaozhun.png");
}

TEST_F(CellTest, SpecialStringsAddOverlaysInListOrder) {
    std::vector<std::string> specials = {"cloud", "ice", "nail", "double", "bat", "spirit", "doubl", "stone"};
    PopCell* cell = PopCell::createWithType('2', 0, 0, specials);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->hasCloud && cell->hasIce && cell->hasNail && cell->hasBat && cell->hasSpirit && cell->hasDouble);
    EXPECT_EQ(cell->doubleLayer, '0');  // "double" without a number
    EXPECT_EQ(CellArt::contentName(cell->doubleSprite), "s0.png");
    // The list names cloud before ice, so the stacking has to come from the z-order and not from
    // the order of the strings.
    EXPECT_GT(cell->cloudSprite->getLocalZOrder(), cell->iceSprite->getLocalZOrder());  // cloud above ice
    EXPECT_EQ(CellArt::contentName(cell->bodySprite), "JL_P2.png");
    EXPECT_EQ(cell->getChildByTag(778) != nullptr, true);

    // One letter short of "double", this string must be ignored: no double flag, and the layer
    // keeps its '?' default.
    std::vector<std::string> five = {"doubl"};
    PopCell* plain = PopCell::createWithType('4', 0, 0, five);
    EXPECT_FALSE(plain->hasDouble);
    EXPECT_EQ(plain->doubleLayer, '?');
    std::vector<std::string> spirit = {"spirit"};
    EXPECT_EQ(CellArt::contentName(PopCell::createWithType('B', 0, 0, spirit)->bodySprite), "JL_PB.png");
    std::vector<std::string> three = {"double3"};
    EXPECT_EQ(PopCell::createWithType('4', 0, 0, three)->doubleLayer, '3');
    EXPECT_TRUE(hasFlag(*plain, "isColour"));
}

TEST_F(CellTest, ScoreFontFollowsTheMapSection) {
    // The values 40 and 41 straddle a border: 40 still belongs to the first section and 41 opens
    // the next.
    EXPECT_STREQ(PopCell::scoreFontName(1), "zi");
    EXPECT_STREQ(PopCell::scoreFontName(40), "zi");
    EXPECT_STREQ(PopCell::scoreFontName(41), "hong");
    EXPECT_STREQ(PopCell::scoreFontName(161), "lv");
    EXPECT_STREQ(PopCell::scoreFontName(280), "huang");
    PopCell* cell = PopCell::createWithType('1', 0, 0);
    EXPECT_EQ(CellArt::contentName(cell->scoreLabel), "fonts/zi.fnt");
    EXPECT_FALSE(cell->scoreLabel->isVisible());
    // The cell's size is a twelfth of 800, about 66.67 on each side.
    EXPECT_EQ(cell->getContentSize(), engine::Size(800.f / 12.f, 800.f / 12.f));
}
