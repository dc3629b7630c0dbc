// The HUD fades as one while the player aims: drawn through the GL backend,
// the score's digits fade with the panel they stand on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/PngImage.h"
#include "tests/level_ui/GuideFlags.h"
#include "tests/runner/DriverFixture.h"

namespace {

using HudFadeScreenshotTest = DriverFixture;

struct Frame {
    engine::PngImage image;
    const uint8_t* at(int x, int y) const { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; }
};

bool readFrame(const std::filesystem::path& path, Frame& out) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    std::string error;
    return engine::decodePng(bytes.str(), out.image, error);
}

TEST_F(HudFadeScreenshotTest, TheScoreFadesWithItsPanelWhileAiming) {
    std::vector<std::string> a = args();
    a.erase(a.begin() + 1, a.begin() + 3);  // no --scene empty
    a.insert(a.end(), {"--level", "41", "--render", "gl"});
    DriverProcess driver(a);
    for (const std::string& line : guidetest::guidesShownRequests()) driver.request(line);  // level 41's page would cover the HUD
    const std::filesystem::path rest = dir_ / "rest.png", aiming = dir_ / "aiming.png";
    // The board slides in and the goal banner has gone.
    ASSERT_TRUE(driver.request(R"({"op":"advance","seconds":6})")["ok"].GetBool());
    rapidjson::Document shot = driver.request(R"({"op":"screenshot","path":")" + rest.string() + "\"}");
    if (!shot["ok"].GetBool()) GTEST_SKIP() << "no GL: " << shot["error"].GetString();
    rapidjson::Document touch = driver.request(R"({"op":"touch","phase":"began","x":300,"y":700})");
    ASSERT_TRUE(touch["taken"].GetBool()) << "the board did not take the aim";
    driver.request(R"({"op":"touch","phase":"moved","x":320,"y":800})");
    driver.request(R"({"op":"advance","seconds":0.5})");
    ASSERT_TRUE(driver.request(R"({"op":"screenshot","path":")" + aiming.string() + "\"}")["ok"].GetBool());
    driver.request(R"({"op":"quit"})");

    Frame before, during;
    ASSERT_TRUE(readFrame(rest, before));
    ASSERT_TRUE(readFrame(aiming, during));
    ASSERT_EQ(before.image.width, 800);
    // The score "0" stands at (120, 40) in the top bar, whose lower edge is
    // 84 below the top: about rows 20 to 70 of the picture, columns 90 to 150.
    // Its digits are the bright pixels there; the plate around them is dark.
    int digits = 0, plate = 0;
    long digitChange = 0, plateChange = 0;
    for (int y = 20; y < 70; ++y)
        for (int x = 90; x < 150; ++x) {
            const uint8_t* p = before.at(x, y);
            const uint8_t* q = during.at(x, y);
            int change = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            if (p[0] + p[1] + p[2] > 550) {
                ++digits;
                digitChange += change;
            } else if (p[0] + p[1] + p[2] < 200) {
                ++plate;
                plateChange += change;
            }
        }
    ASSERT_GT(digits, 30) << "no score digits found where the score stands";
    ASSERT_GT(plate, 30);
    // Faded to 100 of 255, every pixel moves well towards what lies behind.
    EXPECT_GT(plateChange / plate, 60) << "the panel does not fade";
    EXPECT_GT(digitChange / digits, 60) << "the score stays opaque while its panel fades";
}

}  // namespace
