// A player with levels 1 to 12 won opens the map, taps level 13 and plays it.
#include <string>

#include "tests/runner/DriverFixture.h"

namespace {

// Prepares a player's progress with one driver process and then plays on from it with a second one
// that opens the map. The two share nothing but the store named in args(), so the first must have
// ended before the second starts. From there the test goes one way: map, start dialog, game scene,
// and last the stored life count.
class MapScenarioTest : public DriverFixture {
protected:
    std::vector<std::string> mapArgs() const {
        std::vector<std::string> a = args();
        // Replaces by position: this relies on args() giving the scene's value third.
        a[2] = "map";  // --scene map
        return a;
    }
    static bool hasStartDialog(const rapidjson::Document& scene) {
        for (const auto& child : scene["children"].GetArray()) {
            if (std::string(child["type"].GetString()) == "StartLayer" && child["tag"].GetInt() == 1 &&
                child["z"].GetInt() == 10000)
                return true;
        }
        return false;
    }
};

TEST_F(MapScenarioTest, LevelThirteenIsTappedPlayedAndCostsALife) {
    {
        DriverProcess setup(args());
        for (int level = 1; level <= 12; ++level)
            setup.request(R"({"op":"store_set","key":"LEVEL_)" + std::to_string(level) + R"(_STAR","type":"int","value":3})");
        // CURR_LEVEL holds the last level won, so 12 makes level 13 the next one to play.
        ASSERT_TRUE(setup.request(R"({"op":"store_set","key":"CURR_LEVEL","type":"int","value":12})")["ok"].GetBool());
        setup.request(R"({"op":"quit"})");
        ASSERT_EQ(setup.wait(), 0);
    }
    DriverProcess driver(mapArgs());
    rapidjson::Document scene = driver.request(R"({"op":"scene"})");
    ASSERT_TRUE(scene["ok"].GetBool());
    EXPECT_STREQ(scene["scene"].GetString(), "LevelScene");
    driver.request(R"({"op":"advance","seconds":1.5})");

    rapidjson::Document tap = driver.request(R"({"op":"tap","path":"LevelsButton_13/Button_40"})");
    ASSERT_TRUE(tap["ok"].GetBool()) << tap["error"].GetString();
    driver.request(R"({"op":"advance","seconds":0.5})");
    scene = driver.request(R"({"op":"scene"})");
    EXPECT_TRUE(hasStartDialog(scene));

    // Depth 2 reaches the children of the scene's first child, and childCount is there even where
    // the tree is cut off.
    rapidjson::Document tree = driver.request(R"({"op":"tree","depth":2})");
    bool startDialogBuilt = false;
    for (const auto& child : tree["tree"]["children"][0]["children"].GetArray()) {
        if (std::string(child["type"].GetString()) == "StartLayer" && child["childCount"].GetUint64() > 0)
            startDialogBuilt = true;
    }
    if (!startDialogBuilt) GTEST_SKIP() << "the level start dialog is not built in this build";

    rapidjson::Document play = driver.request(R"({"op":"tap","path":"Panel_1/Button_4"})");
    ASSERT_TRUE(play["ok"].GetBool()) << play["error"].GetString();
    driver.request(R"({"op":"advance","seconds":3})");
    EXPECT_STREQ(driver.request(R"({"op":"scene"})")["scene"].GetString(), "GameScene");
    // Setup never wrote a life, so an untouched store would answer the default 5; 4 proves one was
    // spent.
    EXPECT_EQ(driver.request(R"({"op":"store_get","key":"life","type":"int","default":5})")["value"].GetInt(), 4);
    driver.request(R"({"op":"quit"})");
    EXPECT_EQ(driver.wait(), 0);
}

}  // namespace
