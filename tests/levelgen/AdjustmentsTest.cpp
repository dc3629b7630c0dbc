// The adjustments the tuning loop writes: a deeper board for one level
// leaves the others as they were and stays within the board's depth.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/levelgen/Adjustments.h"
#include "tools/levelgen/LevelPlan.h"

namespace {

TEST(LevelAdjustments, RowsDeltaDeepensOnlyItsLevel) {
    const std::vector<LevelPlan> plain = planLevels(4242, {});
    const std::vector<LevelPlan> deeper =
        planLevels(4242, parseAdjustments("level=8 rowsDelta=3\nlevel=280 rowsDelta=50\nlevel=9 rows=10 rowsDelta=-2\n", "t"));
    EXPECT_EQ(deeper[7].rows, plain[7].rows + 3);
    EXPECT_EQ(deeper[279].rows, kMaxRows);  // never deeper than a board can be
    EXPECT_EQ(deeper[8].rows, 8);           // added to a depth given outright
    for (int i : {6, 9, 100}) EXPECT_EQ(deeper[static_cast<size_t>(i)].rows, plain[static_cast<size_t>(i)].rows);
    EXPECT_THROW(parseAdjustments("level=8 rowsDelta=x\n", "t"), std::runtime_error);
}

} // namespace
