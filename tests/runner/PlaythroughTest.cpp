// The whole game as its own test: a fresh install played from the title to
// the win of level 12 by the strong bot, through the real scenes and
// dialogs, and the store checked afterwards.
#include <string>
#include <vector>

#include "tests/runner/DriverFixture.h"

namespace {

// Runs the bot through the whole game in a child process and judges it by its exit code, the
// single JSON line it prints and the store it leaves behind. Tests that need a certain starting
// point first write it with a driver on the empty scene, wait for that process to end, and then
// start the playthrough on the same store file. Exit code 0 stands for a run that got where it was
// asked to, 1 for one that gave up, and 2 for refused options.
class PlaythroughTest : public DriverFixture {
protected:
    std::string storePath() const { return (dir_ / "store.db").string(); }
};

TEST_F(PlaythroughTest, AFreshInstallPlaysToLevelTwelveThroughEveryScreen) {
    RunResult run = runDriver({"--headless", "--playthrough", "--levels", "1-12", "--store", storePath(), "--clock",
                               "2019-03-10T10:00:00", "--seed", "7"});
    // The log can be long, so a failure shows its last 4000 characters: of 10000, those from 6000
    // on.
    ASSERT_EQ(run.exitCode, 0) << run.stdOut << run.stdErr.substr(run.stdErr.size() > 4000 ? run.stdErr.size() - 4000 : 0);
    rapidjson::Document line;
    // The whole output is parsed as one document. Any further text after the object is a parse
    // error and leaves no object behind.
    line.Parse(run.stdOut.c_str());
    ASSERT_TRUE(line.IsObject()) << run.stdOut;
    EXPECT_TRUE(line["ok"].GetBool()) << run.stdOut;
    EXPECT_TRUE(line["reached"].GetBool());
    EXPECT_EQ(line["levelsWon"].GetInt(), 12);
    // Lost levels are tried again, so twelve wins take twelve attempts or more.
    EXPECT_GE(line["attempts"].GetInt(), 12);
    EXPECT_EQ(line["perLevel"].GetArray().Size(), 12u);
    EXPECT_GT(line["playSeconds"].GetDouble(), 0);
    // Calendar time also holds the waits between games, so it cannot fall behind play time. One
    // second of slack allows for rounding: 100.4 s played against 100 s on the calendar still
    // passes.
    EXPECT_GE(line["calendarSeconds"].GetDouble(), line["playSeconds"].GetDouble() - 1);
    // How large these get depends on how the run goes, so the test asks no more than that they are
    // not negative.
    for (const char* key : {"livesSpent", "refillWaits", "coinsEarned", "coinsSpent", "boostersEarned",
                            "boostersUsed", "videosAsked", "guidesSeen"})
        EXPECT_GE(line[key].GetInt64(), 0) << key;

    DriverProcess store({"--headless", "--scene", "empty", "--store", storePath(), "--clock", "2019-03-10T12:00:00"});
    // The default -1 marks a key that was never written, which keeps it apart from a stored 0.
    auto get = [&store](const std::string& key) {
        return store.request(R"({"op":"store_get","key":")" + key + R"(","type":"int","default":-1})")["value"].GetInt();
    };
    EXPECT_EQ(get("CURR_LEVEL"), 12);
    for (int level = 1; level <= 12; ++level) {
        const int stars = get("LEVEL_" + std::to_string(level) + "_STAR");
        EXPECT_GE(stars, 1) << "level " << level;
        EXPECT_LE(stars, 3) << "level " << level;
    }
    EXPECT_EQ(get("LEVEL_13_STAR"), -1) << "the run stops at level 12";
    const int life = get("life");
    EXPECT_GE(life, 0);
    EXPECT_LE(life, 5);
    EXPECT_GE(get("Coin"), 0);
    for (const char* booster : {"PROP_COLOR", "PROP_BOMB", "PROP_VINE"}) {
        const int count = get(booster);
        // A booster the run never touched has no key and reads as -1, which is fine; any other
        // negative count is not.
        EXPECT_TRUE(count == -1 || count >= 0) << booster << " " << count;
    }
    store.request(R"({"op":"quit"})");
}

// With CURR_LEVEL at 20 the goal, level 12, is already behind the player. The run must count as
// reached without a single attempt.
TEST_F(PlaythroughTest, AStorePastTheLastLevelAskedForStopsAtOnce) {
    DriverProcess prepare({"--headless", "--scene", "empty", "--store", storePath()});
    prepare.request(R"({"op":"store_set","key":"CURR_LEVEL","type":"int","value":20})");
    prepare.request(R"({"op":"store_set","key":"LEVEL_12_STAR","type":"int","value":2})");
    prepare.request(R"({"op":"quit"})");
    // The playthrough opens the same file, so the preparing process has to be gone first.
    ASSERT_EQ(prepare.wait(), 0);
    RunResult run = runDriver({"--headless", "--playthrough", "--levels", "1-12", "--store", storePath(), "--clock",
                               "2019-03-10T10:00:00"});
    EXPECT_EQ(run.exitCode, 0) << run.stdOut;
    rapidjson::Document line;
    line.Parse(run.stdOut.c_str());
    ASSERT_TRUE(line.IsObject()) << run.stdOut;
    EXPECT_TRUE(line["reached"].GetBool());
    EXPECT_EQ(line["levelsWon"].GetInt(), 0);
    EXPECT_EQ(line["attempts"].GetInt(), 0);
}

// Day six of the daily reward shows two rewards one after another over the
// dialog; the player waits for them instead of tapping a covered button.
TEST_F(PlaythroughTest, TheSixthDaysTwoRewardsAreWaitedFor) {
    DriverProcess prepare({"--headless", "--scene", "empty", "--store", storePath()});
    // Five days in a row are already behind the player, so the reward waiting on the next start is
    // that of day six.
    prepare.request(R"({"op":"store_set","key":"continueDay","type":"int","value":5})");
    prepare.request(R"({"op":"quit"})");
    ASSERT_EQ(prepare.wait(), 0);
    RunResult run = runDriver({"--headless", "--playthrough", "--levels", "20-21", "--store", storePath(), "--clock",
                               "2019-03-10T10:00:00"});
    EXPECT_EQ(run.exitCode, 0) << run.stdOut;
    rapidjson::Document line;
    line.Parse(run.stdOut.c_str());
    ASSERT_TRUE(line.IsObject()) << run.stdOut;
    EXPECT_TRUE(line["reached"].GetBool()) << run.stdOut;
    // Both rewards belong to one day and count as one daily reward.
    EXPECT_EQ(line["dailyRewards"].GetInt(), 1);
}

// The human-like player model plays the same flow; a seed gives the same run.
TEST_F(PlaythroughTest, ThePlayerModelPlaysTheFlowAndASeedGivesTheSameRun) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // Each run gets a store of its own, store.db0 and store.db1. On a shared one the second
        // run would start with level 6 already won.
        std::string store = storePath() + std::to_string(run);
        RunResult result = runDriver({"--headless", "--playthrough", "--levels", "1-6", "--player", "model", "--seed", "5",
                                      "--store", store, "--clock", "2019-03-10T10:00:00"});
        EXPECT_EQ(result.exitCode, 0) << result.stdOut;
        rapidjson::Document line;
        line.Parse(result.stdOut.c_str());
        ASSERT_TRUE(line.IsObject()) << result.stdOut;
        EXPECT_STREQ(line["player"].GetString(), "model");
        EXPECT_TRUE(line["reached"].GetBool());
        EXPECT_EQ(line["levelsWon"].GetInt(), 6);
        // The lines are compared whole, so every number in them has to repeat, not just the levels
        // won.
        if (run == 0) first = result.stdOut;
        else EXPECT_EQ(result.stdOut, first);
    }
}

// A level that cannot be won (one move, nothing bursts): the player buys no
// moves without coins, gives up, retries until the lives run out, leaves the
// app until they are back, and at last stops and says where and why.
TEST_F(PlaythroughTest, ALevelThatCannotBeWonEndsTheRunAfterWaitsForLives) {
    RunResult run = runDriver({"--headless", "--playthrough", "--levels", "1-2", "--store", storePath(), "--clock",
                               "2019-03-10T10:00:00", "--content", std::string(BUBBLE_TEST_DATA) + "/level_ui/flow"});
    // The options are fine but the goal is not reached, hence 1 and not the 2 of a refused start.
    EXPECT_EQ(run.exitCode, 1) << run.stdOut;
    rapidjson::Document line;
    line.Parse(run.stdOut.c_str());
    ASSERT_TRUE(line.IsObject()) << run.stdOut;
    EXPECT_FALSE(line["ok"].GetBool());
    EXPECT_EQ(line["levelsWon"].GetInt(), 1);
    EXPECT_GE(line["defeats"].GetInt(), 10);
    EXPECT_GE(line["refillWaits"].GetInt(), 2);
    // Waiting for lives moves the calendar but does not count as play, so the two must lie more
    // than an hour apart.
    EXPECT_GT(line["calendarSeconds"].GetDouble(), line["playSeconds"].GetDouble() + 3600);
    // Level 1 can be won and level 2 cannot, so the run has to name level 2 as the place where it
    // stopped.
    EXPECT_NE(std::string(line["where"].GetString()).find("next level 2"), std::string::npos);
    EXPECT_NE(std::string(line["why"].GetString()).find("lost 60 times"), std::string::npos);
}

TEST_F(PlaythroughTest, BadOptionsAreRefusedWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    // The ranges fail for different reasons: 12-3 runs backwards, 0-3 starts below the first level
    // and 1-281 ends past the last one, 280. The final three cases are options that do not fit
    // together.
    for (const Case& c : {Case{{"--headless", "--playthrough", "--player", "weak"}, "expected model or strong"},
                          Case{{"--headless", "--playthrough", "--levels", "12-3"}, "--levels '12-3'"},
                          Case{{"--headless", "--playthrough", "--levels", "0-3"}, "--levels '0-3'"},
                          Case{{"--headless", "--playthrough", "--levels", "1-281"}, "--levels '1-281'"},
                          Case{{"--playthrough"}, "add --headless"},
                          Case{{"--headless", "--playthrough", "--level", "3"}, "drop --bot, --level and --scene"},
                          Case{{"--headless", "--levels", "1-3"}, "--levels belongs to --playthrough"}}) {
        RunResult run = runDriver(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.said;
        EXPECT_NE(run.stdErr.find(c.said), std::string::npos) << run.stdErr;
        EXPECT_TRUE(run.stdOut.empty()) << run.stdOut;
    }
}

}  // namespace
