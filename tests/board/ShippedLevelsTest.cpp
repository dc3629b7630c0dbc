// Every shipped level reads cleanly through the game's own level readers.
#include <gtest/gtest.h>

#include <string>

#include "board/LevelFiles.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

TEST(ShippedLevelsTest, AllLevelsReadThroughTheGamesReaders) {
    engine::FileUtils::getInstance().resetRoots();  // the built content tree
    engine::takeLogLines();
    for (int level = 1; level <= 280; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelFiles::beginLevel();
        bool fileOk = false;
        auto layouts = LevelFiles::readLayouts(level, LevelFiles::kLayoutFile, &fileOk);
        ASSERT_TRUE(fileOk);
        ASSERT_EQ(layouts.size(), 1u);
        EXPECT_GE(layouts[0].size(), 1u);
        EXPECT_LE(layouts[0].size(), 60u);
        LevelFiles::Goal goal = LevelFiles::readGoal(level);
        EXPECT_TRUE(goal.goalType == 1 || goal.goalType == 2);
        EXPECT_GT(goal.movesLeft, 0);
        auto stars = LevelFiles::readStarScores(level);
        EXPECT_GT(stars[0], 0);
        EXPECT_LT(stars[0], stars[1]);
        EXPECT_LT(stars[1], stars[2]);
        for (const LevelFiles::SpecialEntry& s : LevelFiles::readSpecials(level)) {
            EXPECT_GE(s.row, 0);
            EXPECT_LT(s.row, static_cast<int>(layouts[0].size()));
            EXPECT_GE(s.col, 0);
            EXPECT_LT(s.col, 12);
        }
    }
    // A fault in any of the four files would have left a line.
    for (const std::string& line : engine::takeLogLines()) EXPECT_EQ(line.find("level file"), std::string::npos) << line;
}

}  // namespace
