/*
 * Checks that log formats a printf-style line, sends it to a file or the terminal, and keeps it in
 * a capture list that takeLogLines hands out and empties. Tests drain the capture, log something
 * and compare what they take. Destination, capture switch and terminal level are global: the
 * fixture resets the first two after each test, and the one test that changes the level puts it
 * back itself. The level limits what the terminal shows, not what is captured.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/base/TempDir.h"

using engine::log;
using engine::takeLogLines;

namespace {
// The lines of these tests go to /dev/null rather than the test's stderr;
// capture works the same whatever the destination.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::setLogFile("/dev/null"));
        takeLogLines();
    }
    void TearDown() override {
        engine::setLogFile("");
        // Switched on again in case the test turned it off, since tests of other classes read the
        // captured lines too.
        engine::setLogCapture(true);
        takeLogLines();
    }
};
}  // namespace

TEST_F(LogTest, FormatsPassThroughVerbatim) {
    takeLogLines();
    log("getHasResult : %d", 1);
    log("FacebookMgr::OnGetResponse %d [%s]", 7, "{\"a\":1}");
    // "%%" prints one percent sign, and "%5.2f" rounds to 3.14 and pads it to five characters,
    // which is why two spaces follow the comma in the expected text.
    log("100%% done, %5.2f", 3.14159);
    auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "getHasResult : 1");
    EXPECT_EQ(lines[1], "FacebookMgr::OnGetResponse 7 [{\"a\":1}]");
    EXPECT_EQ(lines[2], "100% done,  3.14");
}

TEST_F(LogTest, TakeLogLinesDrainsInOrder) {
    takeLogLines();
    log("first");
    log("second");
    EXPECT_EQ(takeLogLines(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(takeLogLines().empty());
}

TEST_F(LogTest, TrailingNewlineOfFormatIsNotDoubled) {
    takeLogLines();
    log("ends with newline\n");
    auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "ends with newline");
}

TEST_F(LogTest, LongLinesAreKeptWhole) {
    takeLogLines();
    std::string big(5000, 'x');
    // The bar after the 5000 characters shows that the end of the line was not cut off.
    log("%s|", big.c_str());
    auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], big + "|");
}

TEST_F(LogTest, CaptureKeepsOnlyTheLastTenThousandLines) {
    takeLogLines();
    for (int i = 0; i < 10050; ++i) log("line %d", i);
    auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 10000u);
    // 10050 lines were logged and 10000 are kept, so the oldest 50, numbered 0 to 49, are gone.
    EXPECT_EQ(lines.front(), "line 50");
    EXPECT_EQ(lines.back(), "line 10049");
}

TEST_F(LogTest, CaptureCanBeTurnedOff) {
    takeLogLines();
    engine::setLogCapture(false);
    log("not kept");
    engine::setLogCapture(true);
    log("kept");
    // A line logged while capture is off is lost to it for good; turning capture on again does not
    // bring it back.
    EXPECT_EQ(takeLogLines(), (std::vector<std::string>{"kept"}));
}

TEST_F(LogTest, SetLogFileSendsLinesToTheFile) {
    enginetest::TempDir dir;
    std::string path = dir.file("log.txt");
    ASSERT_TRUE(engine::setLogFile(path));
    log("to the file %d", 5);
    log("again");
    ASSERT_TRUE(engine::setLogFile("/dev/null"));  // the file is left alone from now on
    log("elsewhere");
    // The formats have no newline, so the one after each line comes from the logger.
    EXPECT_EQ(enginetest::readFile(path), "to the file 5\nagain\n");
}

TEST_F(LogTest, SetLogFileFailsForUnwritablePathAndKeepsLogging) {
    EXPECT_FALSE(engine::setLogFile("/nonexistent-dir-for-bubble/log.txt"));
    // Drops anything the failed call may have logged, so that only the next line is compared.
    takeLogLines();
    log("still logging");
    EXPECT_EQ(takeLogLines(), (std::vector<std::string>{"still logging"}));
}

TEST_F(LogTest, TheTerminalShowsOnlyLinesOfItsLevelWhileTheLogKeepsThemAll) {
    engine::setLogFile("");
    takeLogLines();
    struct Case {
        engine::LogLevel terminal;
        const char* shown;
    };
    // log writes at Debug level and logWarning at Warning level, so a Debug terminal shows both
    // lines and a Warning terminal only the second.
    const Case cases[] = {
        {engine::LogLevel::Debug, "GlobalSchedule()\nAudioEngine: no sound device\n"},
        {engine::LogLevel::Warning, "AudioEngine: no sound device\n"},
        {engine::LogLevel::Silent, ""},
    };
    for (const Case& c : cases) {
        engine::setTerminalLogLevel(c.terminal);
        // Stderr is captured anew in each round, so the text compared belongs to one level alone.
        testing::internal::CaptureStderr();
        log("GlobalSchedule()");
        engine::logWarning("AudioEngine: no sound device");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
        EXPECT_EQ(takeLogLines(), (std::vector<std::string>{"GlobalSchedule()", "AudioEngine: no sound device"}));
    }
    engine::setTerminalLogLevel(engine::LogLevel::Debug);
}
