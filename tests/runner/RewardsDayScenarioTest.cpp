// A day of the rewards around the map, played through the headless driver:
// the daily reward, a spin (with the app sent away mid-spin), a task claimed
// after a level's progress, and what the next day brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/runner/DriverFixture.h"

namespace {

class RewardsDayScenarioTest : public DriverFixture {
protected:
    int storeInt(DriverProcess& driver, const std::string& key) {
        rapidjson::Document answer =
            driver.request(R"({"op":"store_get","key":")" + key + R"(","type":"int","default":0})");
        return answer["value"].GetInt();
    }
    bool storeBool(DriverProcess& driver, const std::string& key) {
        rapidjson::Document answer =
            driver.request(R"({"op":"store_get","key":")" + key + R"(","type":"bool","default":false})");
        return answer["value"].GetBool();
    }
    bool ok(DriverProcess& driver, const std::string& line) {
        rapidjson::Document answer = driver.request(line);
        EXPECT_TRUE(answer["ok"].GetBool()) << line << " -> " << (answer.HasMember("error") ? answer["error"].GetString() : "");
        return answer["ok"].GetBool();
    }
    // The three results of the last spin, from its log line.
    bool spinResults(DriverProcess& driver, int (&results)[3]) {
        rapidjson::Document answer = driver.request(R"({"op":"log"})");
        for (const auto& line : answer["lines"].GetArray()) {
            if (std::sscanf(line.GetString(), "------ %d -----  %d ---- %d ----", &results[0], &results[1], &results[2]) == 3) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

TEST_F(RewardsDayScenarioTest, ADayOfRewardsAndTheNextDay) {
    DriverProcess driver(args());

    // The daily reward claims itself: day 1 is 5 coins.
    ok(driver, R"({"op":"open_dialog","dialog":"daily"})");
    EXPECT_EQ(storeInt(driver, "Coin"), 5);
    EXPECT_EQ(storeInt(driver, "continueDay"), 1);
    EXPECT_EQ(storeInt(driver, "LOGIN_ACHIEVE"), 1);
    ok(driver, R"({"op":"advance","seconds":3.5})");
    ok(driver, R"({"op":"tap","path":"DailyScene/Panel_1/Button_1"})");
    ok(driver, R"({"op":"advance","seconds":0.5})");
    ok(driver, R"({"op":"open_dialog","dialog":"daily"})");  // again the same day
    EXPECT_EQ(storeInt(driver, "Coin"), 5);
    EXPECT_EQ(storeInt(driver, "continueDay"), 1);
    ok(driver, R"({"op":"key","key":"back"})");

    // The free spin; the app goes to the background while the reels turn.
    ok(driver, R"({"op":"set_clock","time":"2019-03-10T13:30:00"})");
    ok(driver, R"({"op":"open_dialog","dialog":"spin"})");
    ok(driver, R"({"op":"log"})");
    int lives = storeInt(driver, "life");  // the lives clock has run since the morning
    ok(driver, R"({"op":"tap","path":"Laohuji/Panel_1/Button_1"})");
    int results[3] = {};
    ASSERT_TRUE(spinResults(driver, results));
    auto same = [&results](int symbol) { return (results[0] == symbol) + (results[1] == symbol) + (results[2] == symbol); };
    int coins = 5;
    if (same(0) < 2 && same(1) < 2) {
        if (same(2) >= 2) coins += same(2) == 3 ? 15 : 5;
        if (same(3) >= 2) lives = std::min(5, lives + (same(3) == 3 ? 3 : 1));
    }
    ok(driver, R"({"op":"advance","seconds":1})");
    ok(driver, R"({"op":"app","event":"background"})");
    EXPECT_EQ(storeInt(driver, "Coin"), coins) << "paid before the reels stop";
    EXPECT_EQ(storeInt(driver, "life"), lives);
    ok(driver, R"({"op":"advance","seconds":600})");
    ok(driver, R"({"op":"app","event":"foreground"})");
    ok(driver, R"({"op":"advance","seconds":8})");
    EXPECT_EQ(storeInt(driver, "Coin"), coins) << "paid once";
    EXPECT_EQ(storeInt(driver, "PLAY_SLOT_MACHINE_TASK"), 1);
    // No second free spin the same day.
    ok(driver, R"({"op":"tap","path":"Laohuji/Panel_1/Button_1"})");
    EXPECT_EQ(storeInt(driver, "PLAY_SLOT_MACHINE_TASK"), 1);
    ok(driver, R"({"op":"tap","path":"Laohuji/Panel_1/Button_5"})");

    // A level won freed its birds (the win dialog counts them); the task is
    // claimed, and a second tap pays nothing more.
    ok(driver, R"({"op":"store_set","key":"SAVE_BIRDS_TASK","type":"int","value":20})");
    ok(driver, R"({"op":"open_dialog","dialog":"tasks"})");
    ok(driver, R"({"op":"tap","path":"task_SAVE_BIRDS/ShopBan_16/Button_11_0"})");
    driver.request(R"({"op":"tap","path":"task_SAVE_BIRDS/ShopBan_16/Button_11_0"})");
    ok(driver, R"({"op":"advance","seconds":1})");
    EXPECT_EQ(storeInt(driver, "Coin"), coins + 5);
    EXPECT_TRUE(storeBool(driver, "SAVE_BIRDS_FINISH"));
    EXPECT_EQ(storeInt(driver, "COMPLETE_ALL_TASK"), 1);
    ok(driver, R"({"op":"tap","path":"Renwu/Panel_1/Button_1"})");
    ok(driver, R"({"op":"advance","seconds":1})");

    // The next day: the spin is free at once and the daily reward gives day 2.
    ok(driver, R"({"op":"set_clock","time":"2019-03-11T09:00:00"})");
    ok(driver, R"({"op":"open_dialog","dialog":"spin"})");
    EXPECT_EQ(storeInt(driver, "Spin_Times"), 0);
    ok(driver, R"({"op":"tap","path":"Laohuji/Panel_1/Button_1"})");
    EXPECT_EQ(storeInt(driver, "PLAY_SLOT_MACHINE_TASK"), 2);
    ok(driver, R"({"op":"tap","path":"Laohuji/Panel_1/Button_5"})");
    const int before = storeInt(driver, "Coin");
    ok(driver, R"({"op":"open_dialog","dialog":"daily"})");
    EXPECT_EQ(storeInt(driver, "Coin"), before + 10);
    EXPECT_EQ(storeInt(driver, "continueDay"), 2);
    EXPECT_EQ(storeInt(driver, "LOGIN_ACHIEVE"), 2);
    ok(driver, R"({"op":"quit"})");
    EXPECT_EQ(driver.wait(), 0);
}
