/*
 * Reads level XML through LevelFiles and checks both the values returned and the lines logged
 * about faults. Files are looked up under the content roots of the FileUtils singleton, and log
 * lines gather until takeLogLines removes them. Both outlive a test, so roots are set before
 * reading and reset afterwards, and the log is drained before lines are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelFiles.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/engine/base/TempDir.h"

namespace {

/// Reads the level files of one fixture folder under tests/data/board/.
class LevelFilesTest : public ::testing::Test {
protected:
    // Old roots go first, so a file absent from this folder cannot be found in an earlier one.
    // Draining the log keeps lines from earlier reads out of the counts.
    void use(const char* folder) {
        engine::FileUtils::getInstance().resetRoots();
        engine::FileUtils::getInstance().addContentRoot(std::string(BUBBLE_TEST_DATA) + "/board/" + folder);
        engine::takeLogLines();
        LevelFiles::beginLevel();
    }
    void TearDown() override { engine::FileUtils::getInstance().resetRoots(); }
};

}  // namespace

TEST_F(LevelFilesTest, RowStringsOfTheMatchingLevel) {
    use("files");
    auto layouts = LevelFiles::readLayouts(1);
    ASSERT_EQ(layouts.size(), 1u);
    // The row of 14 cells is cut to the grid's 12.
    EXPECT_EQ(layouts[0], (std::vector<std::string>{"0123", "123456123456", "", "C00000000000"}));
    EXPECT_TRUE(LevelFiles::readLayouts(7).empty());
    // "level" need not come first for the layout reader.
    ASSERT_EQ(LevelFiles::readLayouts(3).size(), 1u);
}

TEST_F(LevelFilesTest, GoalAttributesAreReadUpToAnotherLevel) {
    use("files");
    LevelFiles::Goal one = LevelFiles::readGoal(1);
    // Level 1's element sets 1 and 25; the element without "level" sets 1 and
    // 9 again; level 3's element gives target 12 before its "level" stops it.
    EXPECT_EQ(one.goalType, 1);
    EXPECT_EQ(one.movesLeft, 12);
    // Attributes count in the order they are written: a target placed before "level" is taken even
    // when the element turns out to belong to another level.
    LevelFiles::Goal two = LevelFiles::readGoal(2);
    EXPECT_EQ(two.goalType, 1);
    EXPECT_EQ(two.movesLeft, 12);
    // Its own "level" does not stop the reading, so goal type 2 is taken here, where level 1 kept
    // 1.
    LevelFiles::Goal three = LevelFiles::readGoal(3);
    EXPECT_EQ(three.goalType, 2);
    EXPECT_EQ(three.movesLeft, 12);
}

TEST_F(LevelFilesTest, SpecialStringsKeepThePreviousChildsAttributes) {
    use("files");
    // Row, col and type carry over from child to child until they are set again, so reordering the
    // children of the file can change entries that leave one out.
    auto specials = LevelFiles::readSpecials(1);
    ASSERT_EQ(specials.size(), 5u);
    EXPECT_EQ(specials[0].type, "cloud");
    EXPECT_EQ(specials[1].type, "ice");
    EXPECT_EQ(specials[1].row, 0);
    EXPECT_EQ(specials[2].row, 0);  // no "row": the previous child's
    EXPECT_EQ(specials[2].col, 2);
    EXPECT_EQ(specials[2].type, "double3");
    EXPECT_EQ(specials[3].row, 3);
    EXPECT_EQ(specials[3].type, "double3");  // no "type": the previous child's
    EXPECT_EQ(specials[4].row, 250);          // outside the grid: the cell layer drops it
}

TEST_F(LevelFilesTest, StarScoresAreTheThreeAttributesAfterLevel) {
    use("files");
    EXPECT_EQ(LevelFiles::readStarScores(1), (std::array<int, 3>{100, 200, 0}));  // "x300" is no integer
    EXPECT_EQ(LevelFiles::readStarScores(3), (std::array<int, 3>{7, 8, 9}));
    EXPECT_EQ(LevelFiles::readStarScores(9), (std::array<int, 3>{0, 0, 0}));
    // Drops whatever the reads above logged, so the single line counted below belongs to level 2.
    engine::takeLogLines();
    EXPECT_EQ(LevelFiles::readStarScores(2), (std::array<int, 3>{10, 20, 0}));
    auto lines = engine::takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("xml/BubbleScore.xml"), std::string::npos);
}

TEST_F(LevelFilesTest, PresetSequenceTakesTheFirstCharacterOfEachChild) {
    use("files");
    bool found = false;
    EXPECT_EQ(LevelFiles::readPreset(1, found), (std::vector<char>{'3', '1', 'Z'}));
    EXPECT_TRUE(found);
    EXPECT_EQ(LevelFiles::readPreset(2, found), (std::vector<char>{'4'}));  // an empty child is skipped
    // found still holds true from the read before, so the check below proves that a failed lookup
    // writes false.
    EXPECT_TRUE(LevelFiles::readPreset(5, found).empty());
    EXPECT_FALSE(found);
}

TEST_F(LevelFilesTest, MissingOrMalformedFilesLogOneLineNamingTheFile) {
    use("broken");
    // A file that cannot be parsed gives an empty result and a log line rather than an exception.
    EXPECT_TRUE(LevelFiles::readLayouts(1).empty());
    auto lines = engine::takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("xml/Tindleweft.xml"), std::string::npos);
    EXPECT_NE(lines[0].find("malformed"), std::string::npos);

    // Starts as true, so the false below must come from the reader.
    bool found = true;
    EXPECT_TRUE(LevelFiles::readPreset(1, found).empty());
    EXPECT_FALSE(found);
    lines = engine::takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("xml/PopDead.xml"), std::string::npos);

    EXPECT_TRUE(LevelFiles::readSpecials(1, "xml/noSuchFile.xml").empty());
    lines = engine::takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("xml/noSuchFile.xml"), std::string::npos);
    EXPECT_NE(lines[0].find("missing"), std::string::npos);
}

TEST(LevelFileFaultsTest, BadValuesAreMendedWithOneLineNamingFileLevelAndFault) {
    struct Case {
        std::string row;
        std::string expected;
        const char* fault;
    };
    // An unknown kind becomes '0' instead of being removed, so the cells after it keep their
    // columns: "12?4" gives "1204". 'Z' is refused in a row, although a preset sequence may hold
    // it. An unprintable character is logged as its hex code.
    const Case rows[] = {
        {"1234567890123", "123456789012", "13 cells"},
        {"12?4", "1204", "unknown kind '?'"},
        {"1!tZM", "10000", "unknown kind '!'"},
        {std::string("1\x01", 2), "10", "unknown kind \\x01"},
    };
    for (const Case& c : rows) {
        engine::takeLogLines();
        // No file is opened: the name, level and row number only serve the log text.
        EXPECT_EQ(LevelFiles::checkedRow("x.xml", 9, 2, c.row), c.expected);
        auto lines = engine::takeLogLines();
        // A row may hold several faults, as "1!tZM" does, so the number of lines is left open and
        // only the first is examined.
        ASSERT_FALSE(lines.empty()) << c.row;
        EXPECT_NE(lines[0].find("x.xml: level 9 row 2"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
        LevelFiles::beginLevel();
    }
    // Twelve known kinds, letters included, come back unchanged.
    EXPECT_EQ(LevelFiles::checkedRow("x.xml", 9, 2, "123456K0cesS"), "123456K0cesS");
}

TEST(LevelFileFaultsTest, GoalsNobodyCouldPlayAreMended) {
    enginetest::TempDir dir;
    // "level" stands first in these elements, so one of another level stops the reading before it
    // hands over any value.
    dir.write("xml/Tindleweft.xml",
              "<T><level level=\"1\" gameType=\"7\" target=\"20\"/>"
              "<level level=\"2\" gameType=\"1\" target=\"0\"/>"
              "<level level=\"3\" gameType=\"2\" target=\"-4\"/>"
              "<level level=\"4\" gameType=\"1\" target=\"2147483647\"/></T>");
    engine::FileUtils::getInstance().addContentRoot(dir.path());
    struct Case {
        int level, goalType, movesLeft;
        const char* fault;
    };
    // Only the faulty value is replaced: gameType 7 becomes the water goal but keeps its 20 steps,
    // and a target of 0 or -4 becomes kMendedSteps while the goal type stays. 2147483647 still
    // fits a 32-bit int, so it is read as a number and then cut to kMaxSteps.
    const Case cases[] = {
        {1, LevelFiles::kWaterGoal, 20, "unknown gameType 7"},
        {2, LevelFiles::kBirdGoal, LevelFiles::kMendedSteps, "target of 0"},
        {3, LevelFiles::kWaterGoal, LevelFiles::kMendedSteps, "target of -4"},
        {4, LevelFiles::kBirdGoal, LevelFiles::kMaxSteps, "target of 2147483647"},
    };
    for (const Case& c : cases) {
        LevelFiles::beginLevel();
        engine::takeLogLines();
        LevelFiles::Goal goal = LevelFiles::readGoal(c.level);
        EXPECT_EQ(goal.goalType, c.goalType) << c.level;
        EXPECT_EQ(goal.movesLeft, c.movesLeft) << c.level;
        auto lines = engine::takeLogLines();
        // One fault in each element, so exactly one line.
        ASSERT_EQ(lines.size(), 1u) << c.level;
        EXPECT_NE(lines[0].find("xml/Tindleweft.xml: level " + std::to_string(c.level)), std::string::npos);
        EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
    }
    // This test has no fixture to drop the roots, and the temporary folder must not be searched by
    // later tests.
    engine::FileUtils::getInstance().resetRoots();
}
