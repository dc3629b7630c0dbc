// The first tutorial pages met by a new player, through `bubble --headless`
// as a script meets them: levels 1, 3 and 6 on one fresh store, each page
// closed by a tap on "GuideLayer/Panel_1", and the level then plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runner/DriverFixture.h"

namespace {

class GuideScenarioTest : public DriverFixture {
protected:
    std::vector<std::string> levelArgs(int level) const {
        std::vector<std::string> a = args();
        a[1] = "--level";
        a[2] = std::to_string(level);
        return a;
    }
    static rapidjson::Document tap(DriverProcess& d, const char* path) {
        return d.request(std::string(R"({"op":"tap","path":")") + path + R"("})");
    }
    static bool guideFlag(DriverProcess& d, int level) {
        return d.request(R"({"op":"store_get","type":"bool","default":true,"key":"guide)" + std::to_string(level) + "\"}")["value"].GetBool();
    }
    static int stored(DriverProcess& d, const char* key) {
        return d.request(std::string(R"({"op":"store_get","type":"int","default":0,"key":")") + key + "\"}")["value"].GetInt();
    }
    static void advance(DriverProcess& d, double seconds) {
        d.request(R"({"op":"advance","seconds":)" + std::to_string(seconds) + "}");
    }
    /// Advances in small steps until the guide's target shows; false after 10 s.
    static bool untilGuide(DriverProcess& d) {
        for (int i = 0; i < 100; ++i) {
            advance(d, 0.1);
            rapidjson::Document b = d.request(R"({"op":"board"})");
            if (b["ok"].GetBool() && b["guidesOpen"].GetInt() > 0) return true;
        }
        return false;
    }
    /// A shot straight up; true when it spent a step or fired a booster.
    static bool shoots(DriverProcess& d) {
        rapidjson::Document before = d.request(R"({"op":"board"})");
        d.request(R"({"op":"touch","phase":"began","x":400,"y":900})");
        d.request(R"({"op":"touch","phase":"ended","x":400,"y":900})");
        rapidjson::Document after = d.request(R"({"op":"board"})");
        return after["movesLeft"].GetInt() == before["movesLeft"].GetInt() - 1 || after["propFired"].GetBool();
    }
    /// Opens the level, finds its page open with its flag already written,
    /// sees an early tap swallowed, and closes the page.
    void openAndClose(DriverProcess& d, int level) {
        EXPECT_TRUE(guideFlag(d, level));
        ASSERT_TRUE(untilGuide(d)) << "level " << level << " opens no page";
        EXPECT_FALSE(guideFlag(d, level));
        rapidjson::Document early = tap(d, "GuideLayer/Panel_1");
        ASSERT_TRUE(early["ok"].GetBool()) << (early.HasMember("error") ? early["error"].GetString() : "");
        EXPECT_TRUE(early["taken"].GetBool());
        advance(d, 0.2);
        EXPECT_EQ(d.request(R"({"op":"board"})")["guidesOpen"].GetInt(), 1) << "too early to close";
        EXPECT_FALSE(shoots(d));
        advance(d, 1.0);
        rapidjson::Document closing = tap(d, "GuideLayer/Panel_1");
        ASSERT_TRUE(closing["ok"].GetBool());
        advance(d, 0.6);
        EXPECT_EQ(d.request(R"({"op":"board"})")["guidesOpen"].GetInt(), 0);
        EXPECT_FALSE(tap(d, "GuideLayer/Panel_1")["ok"].GetBool()) << "the page has gone";
    }
};

TEST_F(GuideScenarioTest, LevelsOneThreeAndSixOpenTheirPagesThenPlay) {
    {
        DriverProcess d(levelArgs(1));
        openAndClose(d, 1);
        EXPECT_TRUE(shoots(d));
        d.request(R"({"op":"quit"})");
        EXPECT_EQ(d.wait(), 0);
    }
    {
        DriverProcess d(levelArgs(3));
        EXPECT_TRUE(guideFlag(d, 3));
        ASSERT_TRUE(untilGuide(d));
        rapidjson::Document before = d.request(R"({"op":"board"})");
        const std::string current = before["current"].GetString(), next = before["next"].GetString();
        advance(d, 0.6);
        // Off the hole nothing reacts.
        d.request(R"({"op":"touch","phase":"began","x":400,"y":640})");
        d.request(R"({"op":"touch","phase":"ended","x":400,"y":640})");
        advance(d, 0.6);
        EXPECT_EQ(d.request(R"({"op":"board"})")["guidesOpen"].GetInt(), 1);
        rapidjson::Document hole = tap(d, "GuideLayer/Panel_1");
        ASSERT_TRUE(hole["ok"].GetBool());
        EXPECT_NEAR(hole["x"].GetDouble(), 550.0, 0.5);
        EXPECT_NEAR(hole["y"].GetDouble(), 221.5, 0.5);
        advance(d, 0.8);
        rapidjson::Document after = d.request(R"({"op":"board"})");
        EXPECT_EQ(after["guidesOpen"].GetInt(), 0);
        EXPECT_EQ(after["current"].GetString(), next);
        EXPECT_EQ(after["next"].GetString(), current);
        EXPECT_TRUE(shoots(d));
        d.request(R"({"op":"quit"})");
        EXPECT_EQ(d.wait(), 0);
    }
    {
        DriverProcess d(levelArgs(6));
        const int owned = stored(d, "PROP_COLOR");
        openAndClose(d, 6);
        EXPECT_EQ(stored(d, "PROP_COLOR"), owned + 2);
        rapidjson::Document b = d.request(R"({"op":"board"})");
        EXPECT_TRUE(b["colourPropArmed"].GetBool());
        EXPECT_STREQ(b["current"].GetString(), "Z");
        advance(d, 3.8);  // the reward dialog takes touches while it shows
        EXPECT_TRUE(shoots(d));
        advance(d, 4);
        d.request(R"({"op":"quit"})");
        EXPECT_EQ(d.wait(), 0);
    }
    // Played again, none of them opens a page.
    for (int level : {1, 3, 6}) {
        DriverProcess d(levelArgs(level));
        advance(d, 8);
        EXPECT_EQ(d.request(R"({"op":"board"})")["guidesOpen"].GetInt(), 0) << level;
        d.request(R"({"op":"quit"})");
        EXPECT_EQ(d.wait(), 0);
    }
}

}  // namespace
