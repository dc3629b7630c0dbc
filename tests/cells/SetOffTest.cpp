#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "tests/board/ShotFixture.h"

namespace {

using Reach = BubbleClear::Reach;

class SpecialTest : public boardtest::ShotFixture {
protected:
    bool played(const std::vector<std::string>& sounds, const std::string& path) {
        return std::find(sounds.begin(), sounds.end(), path) != sounds.end();
    }
    /// Position of the first play of a sound in the list (-1 when absent).
    static int indexOf(const std::vector<std::string>& sounds, const std::string& path) {
        auto it = std::find(sounds.begin(), sounds.end(), path);
        return it == sounds.end() ? -1 : static_cast<int>(it - sounds.begin());
    }
};

TEST_F(SpecialTest, SetOffTableByEffect) {
    struct Case {
        Reach by;
        char kind;
        bool cleared, marked;
        bool setOff;
    };
    const std::vector<Case> cases = {
        // The bomb sets off specials and the listed kinds, never a cell
        // already being cleared or in the match group.
        {Reach::Bomb, 'K', false, false, true},
        {Reach::Bomb, 'P', false, false, true},
        {Reach::Bomb, 'Z', false, false, true},
        {Reach::Bomb, 'b', false, false, true},
        {Reach::Bomb, '1', false, false, false},
        {Reach::Bomb, 'K', true, false, false},
        {Reach::Bomb, 'K', false, true, false},
        // The super bomb ignores the match mark and takes the spirit house.
        {Reach::SuperBomb, 'K', false, true, true},
        {Reach::SuperBomb, 'w', false, false, true},
        {Reach::SuperBomb, 'K', true, false, false},
        {Reach::SuperBomb, '3', false, false, false},
        // Missiles: the row lines take the house, the diagonals the colour ball.
        {Reach::MissileRow, 'w', false, false, true},
        {Reach::MissileRow, 'P', false, false, true},
        {Reach::MissileRow, 'Z', false, false, false},
        {Reach::MissileDiagonal, 'Z', false, false, true},
        {Reach::MissileDiagonal, 'T', false, false, true},
        {Reach::MissileDiagonal, '2', false, false, false},
        // The radial line and the firework: specials only.
        {Reach::RadialLine, '7', false, false, true},
        {Reach::RadialLine, 'P', false, false, false},
        {Reach::RadialLine, 'A', false, false, false},
        {Reach::Firework, 'K', false, false, true},
        {Reach::Firework, '4', false, false, false},
        // The vine as the bomb.
        {Reach::VineRow, 'T', false, false, true},
        {Reach::VineRow, 'G', false, true, false},
        {Reach::VineRow, 'S', false, false, false},
    };
    for (const Case& c : cases) {
        PopCell* cell = PopCell::createWithType(c.kind, -1, -1);
        cell->isCleared = c.cleared;
        cell->inMatch = c.marked;
        EXPECT_EQ(BubbleClear::setsOff(c.by, cell), c.setOff)
            << "effect " << static_cast<int>(c.by) << " kind " << c.kind << " cleared " << c.cleared << " marked " << c.marked;
    }
}

TEST_F(SpecialTest, ShotBetweenBombAndMissileFiresTheMissileFirst) {
    // A bomb left of the landing slot, a right-hand missile to its right,
    // and a bubble on the missile's line.
    layout({"K0g0002"});
    PopCell* bomb = at(0, 0);
    PopCell* missile = at(0, 2);
    PopCell* onLine = at(0, 6);
    float home = missile->getPositionX();
    land('3', 0, 1);
    // The missile is away, the shot bubble used up, the bomb lit.
    EXPECT_TRUE(missile->isCleared);
    EXPECT_EQ(at(0, 1), nullptr);
    EXPECT_EQ(at(0, 2), nullptr);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_FALSE(bomb->hasBurstEffect);
    std::vector<std::string> sounds = soundsPlayed();
    seconds(0.15f);
    EXPECT_TRUE(bomb->hasBurstEffect);  // exploded after its swell
    // The shot's ripple lets the missile go: it flies at 20 cells a second.
    EXPECT_GT(missile->getPositionX() - home, 0.1f * 20.f * board->geometry().D());
    std::vector<std::string> later = soundsPlayed();
    sounds.insert(sounds.end(), later.begin(), later.end());
    ASSERT_GE(indexOf(sounds, "Sounds/missile.mp3"), 0);
    EXPECT_LT(indexOf(sounds, "Sounds/missile.mp3"), indexOf(sounds, "Sounds/bomb1.mp3"));
    settle();
    EXPECT_TRUE(onLine->isCleared);
    EXPECT_EQ(gridText(1)[0], "000000000000");
}

TEST_F(SpecialTest, BombReachesAnotherBombWhichGoesOffAfterItsOwnSwell) {
    layout({"0KK1"});
    PopCell* first = at(0, 1);
    PopCell* second = at(0, 2);
    land('5', 1, 0);  // beside the first bomb only
    seconds(0.15f);
    EXPECT_TRUE(first->hasBurstEffect);
    EXPECT_EQ(at(0, 2), nullptr);  // lit
    EXPECT_FALSE(second->hasBurstEffect);
    EXPECT_NE(at(0, 3), nullptr);  // out of the first one's reach
    seconds(0.1f);
    EXPECT_TRUE(second->hasBurstEffect);
    EXPECT_EQ(at(0, 3), nullptr);
}

TEST_F(SpecialTest, SecondTriggerOfAnExplodingBombDoesNothing) {
    layout({"K1"});
    PopCell* bomb = at(0, 0);
    board->doBomb(bomb);
    float wait = board->overTime;
    soundsPlayed();
    board->doBomb(bomb);  // while it swells
    seconds(0.15f);
    int32_t score = board->score;
    std::vector<std::string> sounds = soundsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sounds/bomb1.mp3"), 1);
    board->doBomb(bomb);  // after it went off
    board->doAction(bomb);
    seconds(0.2f);
    EXPECT_EQ(board->score, score);
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_GE(wait, 0.2f);
}

TEST_F(SpecialTest, MissileOnAnOddRowStopsAtColumnTen) {
    struct Case {
        int col;
        float wait;
        bool hitsTen;
    };
    for (const Case& c : {Case{9, 0.15f, true}, Case{10, 0.1f, false}}) {
        SCOPED_TRACE(c.col);
        std::string row1(12, '0');
        row1[static_cast<size_t>(c.col)] = 'g';
        if (c.col < 10) row1[10] = '2';
        row1[11] = '3';  // past the row's end: never reached
        layout({"111111111111", row1});
        PopCell* missile = at(1, c.col);
        engine::RefPtr<PopCell> keep(missile);  // to see it leave
        PopCell* ten = at(1, 10);
        PopCell* eleven = at(1, 11);
        board->overTime = 0;
        board->doMissile(missile);
        EXPECT_NEAR(board->overTime, c.wait, 1e-4);
        engine::Vec2 start = missile->getPosition();
        seconds(0.02f);
        EXPECT_GT(missile->getPositionX(), start.x);  // it flies either way
        seconds(0.1f);
        EXPECT_FALSE(missile->isRunning());  // and leaves once its flight is over
        if (c.hitsTen) {
            EXPECT_TRUE(ten->isCleared);
        }
        EXPECT_FALSE(eleven->isCleared);
        EXPECT_EQ(at(1, 11), eleven);
        frames(150);
    }
}

TEST_F(SpecialTest, MissileWithoutALineLeavesAfterItsFlight) {
    layout({"111", "0I1"});
    PopCell* missile = at(1, 1);
    engine::RefPtr<PopCell> keep(missile);
    board->doAction(missile);
    EXPECT_TRUE(missile->isCleared);
    EXPECT_EQ(at(1, 1), nullptr);
    seconds(0.1f);
    EXPECT_FALSE(missile->isRunning());
    EXPECT_FALSE(at(1, 2)->isCleared);
    EXPECT_EQ(gridText(1)[0], "111000000000");
}

TEST_F(SpecialTest, RadialLineIgnoresCellsAboveTheTopOfTheScreen) {
    // A rocket pointing up-left at row 6; the rows 0..2 lie above the screen.
    std::vector<std::string> rows(7, "111111111111");
    rows[6] = "000000900000";
    layout(rows);
    GridGeometry g = board->geometry();
    board->cellLayer->stopAllActions();
    // Row 3 just on screen, row 2 just above it.
    board->cellLayer->setPositionY(g.H - board->getPositionWithBubbleNode(3, 0).y - 1.f);
    // Up-left of (6, 6): (5, 5), (4, 5), (3, 4), (2, 4), (1, 3), (0, 3).
    board->doRadical(at(6, 6));
    for (auto [r, c] : std::vector<std::pair<int, int>>{{5, 5}, {4, 5}, {3, 4}}) EXPECT_EQ(at(r, c), nullptr) << r << "," << c;
    for (auto [r, c] : std::vector<std::pair<int, int>>{{2, 4}, {1, 3}, {0, 3}}) {
        ASSERT_NE(at(r, c), nullptr) << r << "," << c;
        EXPECT_FALSE(at(r, c)->isCleared);
    }
}

TEST_F(SpecialTest, RadialDiagonalKeepsItsLineAfterSettingOffASpecial) {
    // Up-right from (4, 2): (3, 2), (2, 3), (1, 3), (0, 4); a bomb on (2, 3).
    layout({"222222222222", "222222222222", "222K22222222", "222222222222", "0080"});
    PopCell* bomb = at(2, 3);
    PopCell* beside = at(2, 2);  // the bomb's neighbour, off the line
    board->doRadical(at(4, 2));
    EXPECT_TRUE(bomb->isCleared);  // lit
    EXPECT_EQ(at(3, 2), nullptr);
    EXPECT_EQ(at(1, 3), nullptr);
    EXPECT_EQ(at(0, 4), nullptr);
    EXPECT_EQ(at(2, 2), beside);  // the line did not turn
    seconds(0.15f);
    EXPECT_EQ(at(2, 2), nullptr);  // the bomb's own blast
}

TEST_F(SpecialTest, PineconeFruitPointsAtItsCell) {
    struct Case {
        float dx, dy, angle;
    };
    for (const Case& c : {Case{5, 60, 0}, Case{-5, 60, 0}, Case{3, -60, -180}, Case{0, 0, -180}, Case{40, 40, 45},
                          Case{-40, 40, -45}, Case{40, -40, 135}, Case{6, 0, 90}}) {
        EXPECT_NEAR(BubbleClear::fruitAngle(c.dx, c.dy), c.angle, 1e-3) << c.dx << "," << c.dy;
    }
}

TEST_F(SpecialTest, PineconePaintsItsTwoRings) {
    layout({"1111", "P222", "2221"}, {{2, 0, "ice"}});
    PopCell* pine = at(1, 0);
    board->doPinecone(pine, '4', false);
    EXPECT_EQ(pine->kind, '4');
    EXPECT_TRUE(pine->isColour);
    EXPECT_FALSE(pine->isSpecial);
    EXPECT_TRUE(board->dropHeld);
    EXPECT_TRUE(at(0, 0)->isCleared);
    EXPECT_FALSE(at(2, 0)->isCleared);  // iced: not painted
    seconds(1.2f);
    EXPECT_EQ(at(0, 0)->kind, '4');
    EXPECT_EQ(at(0, 2)->kind, '4');  // the outer ring
    EXPECT_EQ(at(2, 0)->kind, '2');
    EXPECT_FALSE(at(0, 0)->isCleared);
    EXPECT_FALSE(pine->isCleared);
}

TEST_F(SpecialTest, FirecrackerTakesTheRestFromAnywhereAndNothingWithoutCandidates) {
    std::vector<std::string> rows(6, "000000000000");
    rows[0] = "110000000000";
    rows[4] = "b1";
    layout(rows);
    GridGeometry g = board->geometry();
    // Rows 0 to 2 above the screen, row 4 on it.
    board->cellLayer->stopAllActions();
    board->cellLayer->setPositionY(g.H - board->getPositionWithBubbleNode(2, 0).y + 1.f);
    PopCell* onScreen = at(4, 1);
    board->doBaozhu(at(4, 0));
    EXPECT_EQ(board->homingNodes.size(), 3u);
    EXPECT_EQ(at(4, 1), nullptr);  // the one on screen is taken first
    EXPECT_TRUE(at(0, 0) == nullptr || at(0, 1) == nullptr);  // the rest from anywhere
    seconds(1.2f);
    EXPECT_TRUE(onScreen->isCleared);
    seconds(1.2f);
    EXPECT_TRUE(board->homingNodes.empty());

    layout({"b"});
    board->doBaozhu(at(0, 0));
    EXPECT_TRUE(board->homingNodes.empty());
    seconds(1.f);
}

TEST_F(SpecialTest, SpiritHouseSetOffByAnExplosionUsesTheLauncherDraw) {
    layout({"3wK", "3", "3"});
    board->presetMode = true;
    board->presetSequence = {'3'};
    PopCell* house = at(0, 1);
    land('2', 1, 2);  // beside the bomb, not the house
    seconds(0.15f);
    EXPECT_TRUE(house->isCleared);
    // Every 3 on screen has a spirit coming.
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(at(r, 0)->isCleared) << r;
    settle();
    EXPECT_EQ(gridText(3), (std::vector<std::string>{"000000000000", "000000000000", "000000000000"}));
}

TEST_F(SpecialTest, VineRowTakesIcedCellsAndSetsOffSpecials) {
    layout({"1111", "2T2K2"}, {{1, 0, "ice"}, {1, 3, "ice"}});
    PopCell* iced = at(1, 0);
    PopCell* bomb = at(1, 3);
    board->doVine(at(1, 1));
    for (int c = 0; c < 5; ++c) EXPECT_EQ(at(1, c), nullptr) << c;  // the row empties at once
    seconds(0.2f);
    EXPECT_TRUE(iced->isCleared);
    EXPECT_FALSE(iced->hasIce);
    EXPECT_TRUE(bomb->hasBurstEffect);  // set off through its ice
    EXPECT_FALSE(bomb->hasIce);
}

TEST_F(SpecialTest, SuperBombTakesTwoRingsAndSetsOffTheSpecialsInThem) {
    layout({"111111111111", "22222222222", "33333333333", "44444K44444", "55555555555"});
    PopCell* far = at(2, 8);    // three columns away: out of reach
    PopCell* bomb = at(3, 5);  // below (2, 5), in its inner ring
    PopCell* centre = at(2, 5);
    board->doSuperBomb(centre);
    EXPECT_EQ(at(2, 5), nullptr);
    EXPECT_GE(board->overTime, 0.6f);
    seconds(0.15f);
    EXPECT_EQ(at(3, 5), nullptr);  // a set-off cell leaves its slot at once
    seconds(0.5f);
    for (const GridSlot& s : GridGeometry::near18Slots(2, 5)) EXPECT_EQ(at(s.row, s.col), nullptr) << s.row << "," << s.col;
    EXPECT_TRUE(bomb->hasBurstEffect);  // it went off
    EXPECT_EQ(at(2, 8), far);
}

TEST_F(SpecialTest, RadialRocketTurnsRightLeftUpLeftUpRight) {
    layout({"7"});
    PopCell* rocket = at(0, 0);
    struct Step {
        char kind;
        float angle;
    };
    for (const Step& s : {Step{'a', -90}, Step{'9', -30}, Step{'8', 30}, Step{'7', 90}}) {
        rocket->radialTurn();
        EXPECT_EQ(rocket->kind, s.kind);
        EXPECT_FLOAT_EQ(rocket->bodySprite->getRotation(), s.angle);
    }
}

TEST_F(SpecialTest, HouseSpiritStillBurstsABubbleThatFellMeanwhile) {
    layout({"w1", "", "0003"});
    PopCell* loose = at(2, 3);
    engine::RefPtr<PopCell> keep(loose);
    board->doSpiritHouse(at(0, 0), '3');
    EXPECT_TRUE(loose->isCleared);
    board->findBubbleToDrop();  // a released spirit's check while the spirits gather
    EXPECT_EQ(at(2, 3), nullptr);
    int32_t before = board->score;
    seconds(2.3f);
    EXPECT_EQ(board->score - before, 2 * board->burstPoints());  // the house and the fallen bubble, once each
    seconds(2.5f);
    EXPECT_FALSE(loose->isRunning());
}

}  // namespace
