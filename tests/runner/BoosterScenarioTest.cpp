// The bomb booster played through `bubble --headless` as a script would:
// armed from its slot, cancelled, armed again and fired, with the store and
// the board read after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runner/DriverFixture.h"

namespace {

class BoosterScenarioTest : public DriverFixture {
protected:
    /// Level 31 entered directly, on a store where the bottom bar and both
    /// locked boosters have been introduced and two bombs are owned.
    std::vector<std::string> levelArgs() {
        {
            DriverProcess setUp(args());
            for (const char* guide : {"guide6", "guide12", "guide17"})
                setUp.request(std::string(R"({"op":"store_set","type":"bool","value":false,"key":")") + guide + R"("})");
            setUp.request(R"({"op":"store_set","type":"int","key":"PROP_BOMB","value":2})");
            setUp.request(R"({"op":"store_set","type":"int","key":"CURR_LEVEL","value":30})");
            setUp.request(R"({"op":"quit"})");
            EXPECT_EQ(setUp.wait(), 0);
        }
        std::vector<std::string> a = args();
        a[1] = "--level";
        a[2] = "31";
        return a;
    }
    static int bombs(DriverProcess& driver) {
        rapidjson::Document answer = driver.request(R"({"op":"store_get","type":"int","default":-1,"key":"PROP_BOMB"})");
        return answer.HasMember("value") ? answer["value"].GetInt() : -2;
    }
    static bool tap(DriverProcess& driver, const char* path) {
        rapidjson::Document answer = driver.request(std::string(R"({"op":"tap","path":")") + path + R"("})");
        return answer["ok"].GetBool() && answer["taken"].GetBool();
    }
};

TEST_F(BoosterScenarioTest, ArmCancelArmAndFireTheBomb) {
    DriverProcess driver(levelArgs());
    driver.request(R"({"op":"advance","seconds":6})");
    rapidjson::Document board = driver.request(R"({"op":"board"})");
    ASSERT_TRUE(board["ok"].GetBool());
    ASSERT_TRUE(board["inputEnabled"].GetBool()) << "the level's opening is over";
    const std::string current = board["current"].GetString();
    const int moves = board["movesLeft"].GetInt();
    const std::vector<std::string> gridBefore = [&] {
        std::vector<std::string> rows;
        for (const auto& row : board["grid"].GetArray()) rows.push_back(row.GetString());
        return rows;
    }();

    // Armed: paid for at once, the bomb in the launcher.
    ASSERT_TRUE(tap(driver, "propBomb"));
    EXPECT_EQ(bombs(driver), 1);
    board = driver.request(R"({"op":"board"})");
    EXPECT_TRUE(board["bombPropArmed"].GetBool());
    EXPECT_STREQ(board["current"].GetString(), "!");
    // The slots make way for the cancel button.
    EXPECT_FALSE(driver.request(R"({"op":"tap","path":"propColor"})")["ok"].GetBool());

    // Cancelled: given back, the old bubble returns.
    ASSERT_TRUE(tap(driver, "propCancel"));
    EXPECT_EQ(bombs(driver), 2);
    board = driver.request(R"({"op":"board"})");
    EXPECT_FALSE(board["bombPropArmed"].GetBool());
    EXPECT_EQ(board["current"].GetString(), current);

    // Armed again and fired straight up: kept spent, no step used.
    ASSERT_TRUE(tap(driver, "propBomb"));
    EXPECT_EQ(bombs(driver), 1);
    driver.request(R"({"op":"touch","phase":"began","x":400,"y":1000})");
    driver.request(R"({"op":"touch","phase":"ended","x":400,"y":1000})");
    board = driver.request(R"({"op":"board"})");
    EXPECT_TRUE(board["propFired"].GetBool());
    driver.request(R"({"op":"tap","path":"propCancel"})");
    EXPECT_EQ(bombs(driver), 1) << "a cancel while the shot flies gives nothing back";
    driver.request(R"({"op":"advance","seconds":4})");
    EXPECT_EQ(bombs(driver), 1);
    board = driver.request(R"({"op":"board"})");
    EXPECT_FALSE(board["bombPropArmed"].GetBool());
    EXPECT_FALSE(board["propFired"].GetBool());
    EXPECT_EQ(board["movesLeft"].GetInt(), moves);
    EXPECT_EQ(board["current"].GetString(), current);
    std::vector<std::string> gridAfter;
    for (const auto& row : board["grid"].GetArray()) gridAfter.push_back(row.GetString());
    EXPECT_NE(gridAfter, gridBefore) << "the bomb blew cells away";

    // Leaving now takes nothing back: the fired bomb stays spent.
    driver.request(R"({"op":"quit"})");
    EXPECT_EQ(driver.wait(), 0);
    DriverProcess after(args());
    EXPECT_EQ(bombs(after), 1);
}

TEST_F(BoosterScenarioTest, LeavingWithTheBombArmedGivesItBack) {
    {
        DriverProcess driver(levelArgs());
        driver.request(R"({"op":"advance","seconds":6})");
        ASSERT_TRUE(tap(driver, "propBomb"));
        EXPECT_EQ(bombs(driver), 1);
        driver.request(R"({"op":"quit"})");
        EXPECT_EQ(driver.wait(), 0);
    }
    DriverProcess after(args());
    EXPECT_EQ(bombs(after), 2);
}

}  // namespace
