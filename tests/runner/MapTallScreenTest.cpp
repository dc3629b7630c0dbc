// On tall phones the map's tilted camera magnifies the near end of the road:
// the nearest level buttons must still lie on the screen and take a tap.
#include <gtest/gtest.h>

#include <string>

#include "tests/runner/DriverFixture.h"

namespace {

class MapTallScreenTest : public DriverFixture {};

TEST_F(MapTallScreenTest, TheNearestLevelButtonsAreOnScreenAndTakeATap) {
    for (const char* size : {"800x1280", "1080x2340"}) {
        SCOPED_TRACE(size);
        std::vector<std::string> a = args();
        a.erase(a.begin() + 1, a.begin() + 3);  // not the empty scene
        a.insert(a.end(), {"--scene", "map", "--size", size});
        DriverProcess driver(a);
        driver.request(R"({"op":"advance","seconds":3})");
        driver.request(R"({"op":"key","key":"back"})");  // the start dialog of level 1
        driver.request(R"({"op":"advance","seconds":1})");
        for (int level : {1, 2, 3, 4, 5}) {
            rapidjson::Document tap =
                driver.request(R"({"op":"tap","path":"LevelsButton_)" + std::to_string(level) + R"(/Button_40"})");
            ASSERT_TRUE(tap["ok"].GetBool()) << "level " << level;
            EXPECT_GE(tap["x"].GetDouble(), 20.0) << "level " << level;
            EXPECT_LE(tap["x"].GetDouble(), 780.0) << "level " << level;
            EXPECT_TRUE(tap["taken"].GetBool()) << "level " << level;
            driver.request(R"({"op":"key","key":"back"})");
            driver.request(R"({"op":"advance","seconds":1})");
        }
        driver.request(R"({"op":"quit"})");
        driver.wait();
    }
}

}  // namespace
