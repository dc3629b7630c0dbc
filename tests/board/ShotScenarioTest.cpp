// Whole levels played through the headless driver, as a script would: aim,
// release, wait, and read the board after every turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/level_ui/GuideFlags.h"
#include "tests/runner/DriverProcess.h"

namespace {

namespace fs = std::filesystem;

class ShotScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bubble-shot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> args(int level) const {
        return {"--headless", "--seed", "3", "--store", (dir_ / "store.db").string(), "--clock", "2026-03-01T10:00:00",
                "--content", std::string(BUBBLE_TEST_DATA) + "/board/shot", "--level", std::to_string(level)};
    }
    static void advance(DriverProcess& d, double seconds) {
        d.request("{\"op\":\"advance\",\"seconds\":" + std::to_string(seconds) + "}");
    }
    /// Aims straight up from the launcher and releases.
    static void shootStraightUp(DriverProcess& d) {
        rapidjson::Document began = d.request("{\"op\":\"touch\",\"phase\":\"began\",\"x\":400,\"y\":900}");
        ASSERT_TRUE(began["ok"].GetBool());
        d.request("{\"op\":\"touch\",\"phase\":\"ended\",\"x\":400,\"y\":900}");
    }
    static std::vector<std::string> grid(const rapidjson::Document& board) {
        std::vector<std::string> rows;
        for (const auto& row : board["grid"].GetArray()) rows.emplace_back(row.GetString());
        return rows;
    }
    /// Whether a node of this type is in the tree and visible.
    static bool visibleNode(const rapidjson::Value& node, const std::string& type) {
        if (node.HasMember("type") && type == node["type"].GetString() && node["visible"].GetBool()) return true;
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray())
                if (visibleNode(child, type)) return true;
        return false;
    }

    fs::path dir_;
};

TEST_F(ShotScenarioTest, LevelPlayedToAWin) {
    DriverProcess d(args(1));
    for (const std::string& line : guidetest::guidesShownRequests()) d.request(line);  // no tutorial pages
    advance(d, 1.2 + 3.3);  // the start scroll and the goal banner, which takes every touch
    rapidjson::Document start = d.request("{\"op\":\"board\"}");
    ASSERT_TRUE(start["ok"].GetBool());
    EXPECT_TRUE(start["inputEnabled"].GetBool());
    EXPECT_EQ(std::string(start["current"].GetString()), "2");
    EXPECT_EQ(start["target"].GetInt(), 1);

    // Turn 1: the '2' bursts the six '2's of the top row; the bird stays.
    shootStraightUp(d);
    advance(d, 2.0);
    rapidjson::Document one = d.request("{\"op\":\"board\"}");
    EXPECT_EQ(grid(one), std::vector<std::string>{"111111000000"});
    EXPECT_EQ(one["score"].GetInt(), 70);
    EXPECT_EQ(one["comboCount"].GetInt(), 1);
    EXPECT_EQ(one["chainLevel"].GetInt(), 1);
    EXPECT_EQ(one["praiseLevel"].GetInt(), 1);
    EXPECT_EQ(one["movesLeft"].GetInt(), 2);
    EXPECT_FALSE(one["won"].GetBool());
    EXPECT_TRUE(one["inputEnabled"].GetBool());
    EXPECT_EQ(std::string(one["current"].GetString()), "1");

    // Turn 2: the '1' frees the bird with its group: the level is won.
    shootStraightUp(d);
    advance(d, 2.0);
    rapidjson::Document two = d.request("{\"op\":\"board\"}");
    EXPECT_TRUE(two["won"].GetBool());
    EXPECT_FALSE(two["inputEnabled"].GetBool());
    EXPECT_EQ(two["collected"].GetInt(), 1);
    EXPECT_TRUE(grid(two).empty());
    EXPECT_EQ(two["score"].GetInt(), 70 + 7 * 20);

    // Celebration, one bonus bubble for the step left, finale, win dialog.
    advance(d, 6.0);
    rapidjson::Document end = d.request("{\"op\":\"board\"}");
    EXPECT_EQ(end["movesLeft"].GetInt(), 0);
    EXPECT_EQ(end["score"].GetInt(), 210 + 210);
    EXPECT_GE(end["starsEarned"].GetInt(), 1);
    rapidjson::Document tree = d.request("{\"op\":\"tree\",\"depth\":6}");
    ASSERT_TRUE(tree["ok"].GetBool());
    EXPECT_TRUE(visibleNode(tree["tree"], "WinLayer"));
    d.request("{\"op\":\"quit\"}");
}

TEST_F(ShotScenarioTest, LevelPlayedToTheOutOfMovesDialog) {
    DriverProcess d(args(2));
    for (const std::string& line : guidetest::guidesShownRequests()) d.request(line);  // no tutorial pages
    advance(d, 1.2 + 3.3);
    shootStraightUp(d);
    advance(d, 2.0);
    rapidjson::Document board = d.request("{\"op\":\"board\"}");
    EXPECT_EQ(board["movesLeft"].GetInt(), 0);
    EXPECT_FALSE(board["won"].GetBool());
    EXPECT_EQ(grid(board), (std::vector<std::string>{"122222222222", "000003000000"}));  // the bird shows its colour
    EXPECT_EQ(board["comboCount"].GetInt(), 0);
    rapidjson::Document scene = d.request("{\"op\":\"scene\"}");
    bool dialog = false;
    for (const auto& child : scene["children"].GetArray())
        if (child["tag"].GetInt() == 1 && std::string(child["type"].GetString()) == "StepLayer") dialog = child["z"].GetInt() == 40000;
    EXPECT_TRUE(dialog) << "no out-of-moves dialog";
    // Play stops behind it: a touch on the board aims nothing.
    d.request("{\"op\":\"touch\",\"phase\":\"began\",\"x\":400,\"y\":900}");
    d.request("{\"op\":\"touch\",\"phase\":\"ended\",\"x\":400,\"y\":900}");
    advance(d, 1.0);
    EXPECT_EQ(d.request("{\"op\":\"board\"}")["movesLeft"].GetInt(), 0);
    d.request("{\"op\":\"quit\"}");
}

}  // namespace
