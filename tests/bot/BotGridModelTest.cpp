// The bot's model of the grid: what a shot would burst, drop and free.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/bot/GridModel.h"

namespace {

/// Rows of level text ('0' empty, '1'..'6' colours, 'A'..'F' birds of
/// those colours); '*' marks an iced '3', '#' a nailed '4'.
bot::GridModel modelOf(const std::vector<std::string>& rows, bool nails = false) {
    bot::GridModel m;
    m.setNailsAnchor(nails);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            char k = rows[r][c];
            if (k == '0') continue;
            bot::ModelCell& cell = m.at(r, c);
            if (k == '*') {
                cell.kind = '3';
                cell.hasIce = true;
            } else if (k == '#') {
                cell.kind = '4';
                cell.hasNail = true;
            } else if (k >= 'A' && k <= 'F') {
                cell.kind = static_cast<char>(k - 16);
                cell.isBird = true;
            } else {
                cell.kind = k;
            }
            cell.isColour = cell.kind >= '1' && cell.kind <= '6' && !cell.isBird;
        }
    }
    return m;
}

struct ShotCase {
    const char* name;
    std::vector<std::string> rows;
    bool nails;
    char kind;
    int row, col;
    int burst, dropped, birds, water;
};

// Test lists name a case by its name, not its bytes.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class BotGridModelTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(BotGridModelTest, ShotOutcome) {
    const ShotCase& c = GetParam();
    bot::ShotOutcome o = modelOf(c.rows, c.nails).tryShot(c.kind, c.row, c.col);
    EXPECT_EQ(o.burst, c.burst);
    EXPECT_EQ(o.dropped, c.dropped);
    EXPECT_EQ(o.birdsFreed, c.birds);
    EXPECT_EQ(o.waterGained, c.water);
}

// Row 1 is odd: its cells sit half a slot right, so (1, c) touches (0, c)
// and (0, c + 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, BotGridModelTest,
    ::testing::Values(
        // three '1's burst; the '2's that hung from them fall; two top slots
        // open for the water
        ShotCase{"GroupBurstsAndWhatHungFromItFalls", {"110333333333", "220000000000", "200000000000"}, false, '1',
                 0, 2, 3, 3, 0, 2},
        ShotCase{"PairStays", {"100000000000"}, false, '1', 0, 1, 0, 0, 0, 0},
        ShotCase{"BirdInGroupIsFreed", {"1A0000000000"}, false, '1', 0, 2, 3, 0, 1, 0},
        ShotCase{"BirdThatLosesItsHoldIsFreed", {"110333333333", "B00000000000"}, false, '1', 0, 2, 3, 0, 1, 2},
        ShotCase{"IceIsNeitherMatchedNorCrossed", {"1*1000000000"}, false, '1', 0, 3, 0, 0, 0, 0},
        ShotCase{"NailHoldsWhatHangsFromIt", {"110555555555", "000000000000", "#00000000000", "400000000000"}, true,
                 '1', 0, 2, 3, 0, 0, 2},
        ShotCase{"WithoutNailsTheyFall", {"110555555555", "000000000000", "#00000000000", "400000000000"}, false,
                 '1', 0, 2, 3, 2, 0, 2},
        ShotCase{"WaterCapsAtSixDrops", {"110333000000"}, false, '1', 0, 2, 3, 0, 0, 0},
        // the colour ball takes its neighbours and the group of each
        ShotCase{"ColourBallTakesEveryNeighbourGroup", {"112200000000"}, false, 'Z', 1, 1, 5, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

}  // namespace
