// A level the game does not have is refused at start: one line on standard
// error, exit code 2, nothing on standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/runner/DriverFixture.h"

namespace {

using LevelOptionTest = DriverFixture;

TEST_F(LevelOptionTest, LevelsOutsideTheGameOrWithoutALayoutAreRefusedInOneLine) {
    // A content folder whose level file holds level 1 only.
    std::filesystem::create_directories(dir_ / "content" / "xml");
    std::ofstream(dir_ / "content" / "xml" / "Tindleweft.xml")
        << "<?xml version=\"1.0\"?>\n<Tindleweft>\n  <level level=\"1\" gameType=\"1\" target=\"5\"><row>111</row></level>\n</Tindleweft>\n";
    struct Case {
        std::vector<std::string> extra;
        const char* message;
    };
    const Case cases[] = {
        {{"--level", "0"}, "--level '0': no such level; the levels are 1 to 280"},
        {{"--level", "281"}, "--level '281': no such level; the levels are 1 to 280"},
        {{"--level", "99999999999"}, "--level '99999999999'"},
        {{"--level", "x1"}, "--level 'x1': expected a level number"},
        {{"--level", "2", "--content", (dir_ / "content").string()}, "--level 2: the level file xml/Tindleweft.xml has no layout for it"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--store", (dir_ / "store.db").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult run = runDriver(args, "{\"op\":\"quit\"}\n");
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(std::count(run.stdErr.begin(), run.stdErr.end(), '\n'), 1) << run.stdErr;
        EXPECT_NE(run.stdErr.find(c.message), std::string::npos) << run.stdErr;
        EXPECT_EQ(run.stdOut, "");
    }
    // The level of that folder itself starts.
    RunResult run = runDriver({"--headless", "--store", (dir_ / "store.db").string(), "--level", "1", "--content",
                               (dir_ / "content").string()},
                              "{\"op\":\"quit\"}\n");
    EXPECT_EQ(run.exitCode, 0) << run.stdErr;
}

}  // namespace
