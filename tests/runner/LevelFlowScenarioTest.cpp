// Two fixture levels played to their end through the headless driver, the
// way an acceptance script would: one won and left through the win dialog,
// one lost twice and retried.
#include <string>
#include <vector>

#include "tests/level_ui/GuideFlags.h"
#include "tests/runner/DriverFixture.h"

namespace {

class LevelFlowScenario : public DriverFixture {
protected:
    std::vector<std::string> levelArgs(int level) const {
        std::vector<std::string> a = args();
        a.erase(a.begin() + 1, a.begin() + 3);  // no "--scene empty": the level instead
        for (const std::string& extra : std::vector<std::string>{"--seed", "3", "--content", std::string(BUBBLE_TEST_DATA) + "/level_ui/flow", "--level",
                                  std::to_string(level)})
            a.push_back(extra);
        return a;
    }
    static void advance(DriverProcess& d, double seconds) {
        d.request("{\"op\":\"advance\",\"seconds\":" + std::to_string(seconds) + "}");
    }
    static void shootStraightUp(DriverProcess& d) {
        d.request(R"({"op":"touch","phase":"began","x":400,"y":900})");
        d.request(R"({"op":"touch","phase":"ended","x":400,"y":900})");
        advance(d, 2.5);
    }
    static bool tap(DriverProcess& d, const std::string& path) {
        rapidjson::Document answer = d.request(R"({"op":"tap","path":")" + path + "\"}");
        EXPECT_TRUE(answer["ok"].GetBool()) << path << ": " << (answer.HasMember("error") ? answer["error"].GetString() : "");
        return answer["ok"].GetBool() && answer["taken"].GetBool();
    }
    static int storedInt(DriverProcess& d, const std::string& key) {
        return d.request(R"({"op":"store_get","key":")" + key + R"(","type":"int","default":-1})")["value"].GetInt();
    }
    static void storeInt(DriverProcess& d, const std::string& key, int value) {
        d.request(R"({"op":"store_set","key":")" + key + R"(","type":"int","value":)" + std::to_string(value) + "}");
    }
    static std::string sceneName(DriverProcess& d) { return d.request(R"({"op":"scene"})")["scene"].GetString(); }
    /// The type of the host layer's child with this tag, "" when none.
    static std::string dialogWithTag(DriverProcess& d, int tag) {
        rapidjson::Document scene = d.request(R"({"op":"scene"})");
        for (const auto& child : scene["children"].GetArray())
            if (child["tag"].GetInt() == tag) return child["type"].GetString();
        return "";
    }
    static rapidjson::Document board(DriverProcess& d) { return d.request(R"({"op":"board"})"); }
};

TEST_F(LevelFlowScenario, AWonLevelIsStoredAndContinueReachesTheMap) {
    DriverProcess d(levelArgs(1));
    for (const std::string& line : guidetest::guidesShownRequests()) d.request(line);  // no tutorial pages
    storeInt(d, "life", 4);  // the life spent when the level was started
    advance(d, 1.2 + 3.3);   // the start scroll and the goal banner
    shootStraightUp(d);      // the six '2's burst
    shootStraightUp(d);      // the '1's burst and the bird is free
    rapidjson::Document won = board(d);
    ASSERT_TRUE(won["ok"].GetBool()) << d.errorOutput();
    ASSERT_TRUE(won["won"].GetBool());
    const int stars = won["starsEarned"].GetInt() < 1 ? 1 : won["starsEarned"].GetInt();

    // Celebration, bonus bubble, finale, presentation: then continue shows.
    advance(d, 12);
    ASSERT_TRUE(tap(d, "Panel_1/Button_4"));
    advance(d, 1.2);
    EXPECT_EQ(sceneName(d), "JumpToLevelScene");
    advance(d, 1.0);
    EXPECT_EQ(sceneName(d), "LevelScene");
    EXPECT_EQ(storedInt(d, "CURR_LEVEL"), 1);
    EXPECT_EQ(storedInt(d, "LEVEL_1_STAR"), stars);
    EXPECT_EQ(storedInt(d, "life"), 5);
    d.request(R"({"op":"quit"})");
}

TEST_F(LevelFlowScenario, OutOfMovesBuyFiveRunOutAgainGiveUpAndRetry) {
    DriverProcess d(levelArgs(2));
    for (const std::string& line : guidetest::guidesShownRequests()) d.request(line);  // no tutorial pages
    storeInt(d, "life", 3);
    storeInt(d, "Coin", 250);
    advance(d, 1.2 + 3.3);
    shootStraightUp(d);  // the only move: nothing bursts
    ASSERT_EQ(dialogWithTag(d, 1), "StepLayer") << d.errorOutput();

    ASSERT_TRUE(tap(d, "stepmain_1/Button_7"));
    advance(d, 0.6);
    EXPECT_EQ(dialogWithTag(d, 1), "");
    EXPECT_EQ(storedInt(d, "Coin"), 0);
    EXPECT_EQ(board(d)["movesLeft"].GetInt(), 5);
    for (int i = 0; i < 5; ++i) shootStraightUp(d);
    EXPECT_EQ(board(d)["movesLeft"].GetInt(), 0);
    ASSERT_EQ(dialogWithTag(d, 1), "StepLayer");

    ASSERT_TRUE(tap(d, "Panel_1/Button_1"));  // give up
    advance(d, 0.6);
    EXPECT_EQ(dialogWithTag(d, 1), "");
    ASSERT_EQ(dialogWithTag(d, 0), "DefeltLayer");
    advance(d, 1.0);  // its buttons wait a second
    ASSERT_TRUE(tap(d, "Panel_1/Button_4"));  // retry
    advance(d, 1.1);
    // The level loading scene loads the level's pictures, then hands over.
    for (int i = 0; i < 20 && sceneName(d) != "GameScene"; ++i) advance(d, 0.5);
    EXPECT_EQ(sceneName(d), "GameScene");
    EXPECT_EQ(storedInt(d, "life"), 2);
    rapidjson::Document again = board(d);
    EXPECT_EQ(again["movesLeft"].GetInt(), 1);
    EXPECT_FALSE(again["videoContinueUsed"].GetBool());
    d.request(R"({"op":"quit"})");
}

}  // namespace
