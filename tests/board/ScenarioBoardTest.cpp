#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/runner/DriverProcess.h"

namespace {

std::string scenarioContent() { return std::string(BUBBLE_TEST_DATA) + "/board/scenario"; }

std::string tempStore() {
    char dir[] = "/tmp/bubble-board-XXXXXX";
    const char* made = mkdtemp(dir);
    return std::string(made ? made : "/tmp") + "/store.db";
}

std::vector<int> slotOf(const rapidjson::Value& v) { return {v[0].GetInt(), v[1].GetInt()}; }

}  // namespace

TEST(ScenarioBoard, AimingThroughTheDriverShowsTheLandingSlotAndTheMarker) {
    DriverProcess driver({"--headless", "--seed", "3", "--store", tempStore(), "--content", scenarioContent(), "--level", "7"});

    rapidjson::Document board = driver.request(R"({"op":"board"})");
    ASSERT_TRUE(board["ok"].GetBool()) << driver.errorOutput();
    EXPECT_EQ(board["levelNumber"].GetInt(), 7);
    EXPECT_EQ(board["movesLeft"].GetInt(), 25);
    EXPECT_EQ(board["rowCount"].GetInt(), 5);
    EXPECT_EQ(std::string(board["current"].GetString()), "2");
    EXPECT_EQ(std::string(board["next"].GetString()), "4");
    ASSERT_EQ(board["grid"].Size(), 4u);
    EXPECT_EQ(std::string(board["grid"][2].GetString()), "33330N003333");
    EXPECT_EQ(std::string(board["grid"][1].GetString()), "222222222220");
    EXPECT_FALSE(board["inputEnabled"].GetBool());

    // The start scroll of 5 rows lasts 5 * 4 / 150 + 1 s.
    driver.request(R"({"op":"advance","seconds":1.3})");
    board = driver.request(R"({"op":"board"})");
    EXPECT_TRUE(board["inputEnabled"].GetBool());
    // The goal banner takes every touch for its 3.2 s.
    driver.request(R"({"op":"advance","seconds":3.3})");

    // Straight up from the launcher: the preview stops at the transparent
    // bubble (2, 5) and marks the slot under it; the shot would pass it and
    // take a slot beside it, under the '2' at (1, 5).
    rapidjson::Document touched = driver.request(R"({"op":"touch","phase":"began","x":400,"y":900})");
    EXPECT_TRUE(touched["taken"].GetBool());
    board = driver.request(R"({"op":"board"})");
    EXPECT_EQ(slotOf(board["aimMarker"]), (std::vector<int>{3, 5}));
    EXPECT_EQ(slotOf(board["landingMarker"]), (std::vector<int>{2, 6}));
    EXPECT_TRUE(board["aimMarkerVisible"].GetBool());
    ASSERT_EQ(board["pathPoints"].Size(), 1u);
    EXPECT_FLOAT_EQ(board["pathPoints"][0][0].GetFloat(), 400.f);
    EXPECT_FLOAT_EQ(board["pathPoints"][0][1].GetFloat(), 270.f);
    EXPECT_TRUE(board["touchDown"].GetBool());

    // Moving to the right makes a path that bounces off the right wall.
    driver.request(R"({"op":"touch","phase":"moved","x":700,"y":420})");
    board = driver.request(R"({"op":"board"})");
    const rapidjson::Value& points = board["pathPoints"];
    ASSERT_GE(points.Size(), 3u);
    float right = 800.f - 800.f / 24.f;
    EXPECT_FLOAT_EQ(points[1][0].GetFloat(), right);
    EXPECT_GT(points[points.Size() - 1][1].GetFloat(), 1280.f + board["cellLayerY"].GetFloat());
    std::vector<int> landing = slotOf(board["landingMarker"]);
    ASSERT_GE(landing[0], 0);
    ASSERT_LT(landing[0], static_cast<int>(board["grid"].Size()) + 1);
    if (landing[0] < static_cast<int>(board["grid"].Size())) {
        EXPECT_EQ(board["grid"][landing[0]].GetString()[landing[1]], '0');  // a free slot
    }
    EXPECT_FALSE(landing[0] % 2 == 1 && landing[1] == 11);

    // Leaving the cone hides the marker; releasing there fires nothing.
    driver.request(R"({"op":"touch","phase":"moved","x":790,"y":280})");
    board = driver.request(R"({"op":"board"})");
    EXPECT_FALSE(board["aimMarkerVisible"].GetBool());
    driver.request(R"({"op":"touch","phase":"ended","x":790,"y":280})");
    board = driver.request(R"({"op":"board"})");
    EXPECT_EQ(board["movesLeft"].GetInt(), 25);
    EXPECT_FALSE(board["shotFired"].GetBool());

    // A shot: one step spent, input off until the turn ends.
    driver.request(R"({"op":"touch","phase":"began","x":400,"y":900})");
    driver.request(R"({"op":"touch","phase":"ended","x":400,"y":900})");
    board = driver.request(R"({"op":"board"})");
    EXPECT_EQ(board["movesLeft"].GetInt(), 24);
    EXPECT_TRUE(board["shotFired"].GetBool());
    EXPECT_FALSE(board["inputEnabled"].GetBool());
    EXPECT_EQ(slotOf(board["landingMarker"]), (std::vector<int>{2, 6}));

    driver.request(R"({"op":"quit"})");
    EXPECT_EQ(driver.wait(), 0);
}
