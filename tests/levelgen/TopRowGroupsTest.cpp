// Water boards: the recolouring that keeps each burst to one drop, whether
// the top cells join along the top row or through the rows below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/LevelChecks.h"

namespace {

LayoutGrid gridOf(const std::vector<std::string>& rows)
{
    LayoutGrid grid(static_cast<int>(rows.size()));
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c) {
            grid.set(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
    }
    return grid;
}

TEST(TopRowGroups, EachBurstBringsOneDropAfterSplitting) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"one colour along the top", {"111111111111", "22222222222", "333333333333"}},
        {"top cells joined through the row below", {"123123321321", "11111111111", "222222222222"}},
        {"joined two rows down", {"123231132321", "12323232321", "111111111111", "33333333333"}},
    };
    for (const Case& c : cases) {
        LayoutGrid grid = gridOf(c.rows);
        ASSERT_GT(topCellsOverLimit(grid, 1, true), 0) << c.name;
        splitTopRowGroups(grid, "123", 1);
        EXPECT_EQ(topCellsOverLimit(grid, 1, true), 0) << c.name;
        // The middle pair always shares its colour: one burst there brings two.
        EXPECT_LE(mostTopCellsInAGroup(grid), 2) << c.name;
        for (int r = 0; r < grid.rows(); ++r) {
            for (int col = 0; col < 12; ++col) {
                if (LayoutGrid::columnUsable(r, col)) {
                    EXPECT_EQ(grid.at(r, col), grid.at(r, LayoutGrid::mirrorColumn(r, col)))
                        << c.name << ": row " << r << " column " << col << " lost its mirror";
                }
            }
        }
    }
}

} // namespace
