// The game from its own start, through the real driver: the loading scene,
// the title, and on to level 1 or the map; the social login and the login
// request as a script sees them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/net/LoopbackServer.h"
#include "tests/runner/DriverFixture.h"

namespace {

// Every scenario starts its own DriverProcess and speaks to it in one-line JSON requests.
// Environment variables are set in the test process, so they must be in place before the
// DriverProcess is constructed.
class TitleScenarioTest : public DriverFixture {
protected:
    void SetUp() override {
        // The base part runs first because the path below is built from the inherited dir_;
        // TearDown goes the other way round.
        DriverFixture::SetUp();
        // The driver inherits these: no login settings of the machine's own.
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        // A shell that exports these would otherwise have the driver send a real login; the
        // silent-server test sets its own values after this point.
        for (const char* name : {"BUBBLE_LOGIN_URL", "BUBBLE_LOGIN_ACCOUNT", "BUBBLE_LOGIN_PASSWORD"}) unsetenv(name);
    }
    // The environment belongs to the whole test process, so values left behind would reach the
    // drivers of later tests.
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        for (const char* name : {"BUBBLE_LOGIN_URL", "BUBBLE_LOGIN_ACCOUNT", "BUBBLE_LOGIN_PASSWORD"}) unsetenv(name);
        DriverFixture::TearDown();
    }

    /// The default start: no --scene, a fixed clock, this test's store.
    std::vector<std::string> titleArgs() const {
        // The store path is the same for every call within a test, so a second driver finds what
        // the first one saved.
        return {"--headless", "--store", (dir_ / "store.db").string(), "--clock", "2019-03-10T10:00:00"};
    }

    // An answer without a scene becomes an empty string, so the comparison fails with a readable
    // message instead of reading a missing member.
    static std::string sceneOf(DriverProcess& driver) {
        rapidjson::Document answer = driver.request(R"({"op":"scene"})");
        return answer.HasMember("scene") ? answer["scene"].GetString() : "";
    }

    // The answer is dropped, so a refused advance shows only in the checks that follow it.
    // std::to_string writes six decimals: 2.5 is sent as 2.500000.
    static void advance(DriverProcess& driver, double seconds) {
        driver.request(R"({"op":"advance","seconds":)" + std::to_string(seconds) + "}");
    }

    // "taken" is read only once "ok" is true, so a refused request need not carry it. The path
    // goes into the JSON unescaped and must hold no quotes or backslashes.
    static bool tap(DriverProcess& driver, const std::string& path) {
        rapidjson::Document answer = driver.request(R"({"op":"tap","path":")" + path + "\"}");
        return answer["ok"].GetBool() && answer["taken"].GetBool();
    }

    static int storeInt(DriverProcess& driver, const char* key, int fallback) {
        rapidjson::Document answer =
            driver.request(std::string(R"({"op":"store_get","type":"int","key":")") + key +
                           R"(","default":)" + std::to_string(fallback) + "}");
        return answer["value"].GetInt();
    }
};

// Two runs over one store: the same tap on Button_1 leads to the game in the first and to
// LevelScene in the second, the stored CURR_LEVEL making the difference.
TEST_F(TitleScenarioTest, AFreshStoreGoesFromTheTitleToLevelOneThenWithALevelWonToTheMap) {
    {
        // The inner scope ends this process before the second driver opens the same store.
        DriverProcess driver(titleArgs());
        EXPECT_EQ(sceneOf(driver), "LoadingScene");
        advance(driver, 2.5);
        EXPECT_EQ(sceneOf(driver), "MainScene");
        advance(driver, 2);
        ASSERT_TRUE(tap(driver, "Button_1"));
        advance(driver, 1.1);
        EXPECT_EQ(sceneOf(driver), "GameLoadingScene");
        advance(driver, 2);
        EXPECT_EQ(sceneOf(driver), "GameScene");
        rapidjson::Document board = driver.request(R"({"op":"board"})");
        ASSERT_TRUE(board["ok"].GetBool());
        EXPECT_EQ(storeInt(driver, "life", 5), 5) << "the first level costs no life";
        // Writing the level straight into the store stands in for playing and winning.
        driver.request(R"({"op":"store_set","key":"CURR_LEVEL","type":"int","value":3})");
        driver.request(R"({"op":"quit"})");
        EXPECT_EQ(driver.wait(), 0);
    }
    DriverProcess driver(titleArgs());
    advance(driver, 4.5);
    ASSERT_EQ(sceneOf(driver), "MainScene");
    ASSERT_TRUE(tap(driver, "Button_1"));
    advance(driver, 1.1);
    EXPECT_EQ(sceneOf(driver), "LevelScene");
    driver.request(R"({"op":"quit"})");
    EXPECT_EQ(driver.wait(), 0);
}

// The script plays the plug-in's part: sdk_calls shows what the game asked of it, and sdk_answer
// delivers the reply through nativeCallback.
TEST_F(TitleScenarioTest, TheScriptAnswersForTheSocialPlugIn) {
    DriverProcess driver(titleArgs());
    advance(driver, 4.5);
    driver.request(R"({"op":"sdk_calls"})");
    ASSERT_TRUE(tap(driver, "Button2"));
    rapidjson::Document calls = driver.request(R"({"op":"sdk_calls"})");
    // The size is asserted before indexing, since the login is expected as the second call.
    ASSERT_EQ(calls["calls"].Size(), 2u);
    const auto& login = calls["calls"][1];
    EXPECT_STREQ(login["class"].GetString(), "org/Plugin/Facebook/FacebookPlugin");
    EXPECT_STREQ(login["method"].GetString(), "login");
    // In JNI notation this is an int and a String with no return value, which the two argument
    // checks below match: 0 and null.
    EXPECT_STREQ(login["signature"].GetString(), "(ILjava/lang/String;)V");
    ASSERT_EQ(login["args"].Size(), 2u);
    EXPECT_EQ(login["args"][0].GetInt(), 0);
    EXPECT_TRUE(login["args"][1].IsNull());

    advance(driver, 3);
    EXPECT_FALSE(tap(driver, "Button_3")) << "the driver's plug-in answers only when told";
    rapidjson::Document answer =
        driver.request(R"({"op":"sdk_answer","entry":"nativeCallback","args":[0,"success"]})");
    EXPECT_TRUE(answer["ok"].GetBool());
    EXPECT_EQ(storeInt(driver, "Coin", 0), 50);
    advance(driver, 1.5);
    ASSERT_TRUE(tap(driver, "zhi/continue"));
    advance(driver, 1.5);

    // Log out, then a failed login with no text.
    ASSERT_TRUE(tap(driver, "Button_3"));
    driver.request(R"({"op":"sdk_answer","entry":"nativeCallback","args":[2]})");
    ASSERT_TRUE(tap(driver, "Button2"));
    driver.request(R"({"op":"sdk_answer","entry":"nativeCallback","args":[0,null]})");
    // The failure is recognised by a node of that type among the scene's children; the coin check
    // after it shows that the failed login paid nothing on top of the 50.
    rapidjson::Document scene = driver.request(R"({"op":"scene"})");
    bool failed = false;
    for (const auto& child : scene["children"].GetArray()) failed |= std::string(child["type"].GetString()) == "FaceBookLoginFaild";
    EXPECT_TRUE(failed);
    EXPECT_EQ(storeInt(driver, "Coin", 0), 50);

    // Text where the number belongs, a number where text or null belongs, and no arguments at all:
    // each must be refused, and the driver must still quit with 0 afterwards.
    for (const char* bad : {R"({"op":"sdk_answer","entry":"nativeCallback","args":["0"]})",
                            R"({"op":"sdk_answer","entry":"nativeCallback","args":[0,5]})",
                            R"({"op":"sdk_answer","entry":"nativeCallback","args":[]})"}) {
        EXPECT_FALSE(driver.request(bad)["ok"].GetBool()) << bad;
    }
    driver.request(R"({"op":"quit"})");
    EXPECT_EQ(driver.wait(), 0);
}

TEST_F(TitleScenarioTest, AQuitWhileTheLoginServerIsSilentEndsAtOnce) {
    LoopbackServer silent(LoopbackServer::Mode::Silent);
    setenv("BUBBLE_LOGIN_URL", silent.baseUrl().c_str(), 1);
    setenv("BUBBLE_LOGIN_ACCOUNT", "a", 1);
    setenv("BUBBLE_LOGIN_PASSWORD", "secret-word", 1);
    DriverProcess driver(titleArgs());
    advance(driver, 2.5);
    ASSERT_EQ(sceneOf(driver), "MainScene");
    // Two clocks have to move: advance runs the game's time, while the sleep gives the real socket
    // time to deliver. The limit is 250 rounds, 12.5 s of game time and at least 5 s of real time.
    for (int i = 0; i < 250 && silent.requests().empty(); ++i) {
        advance(driver, 0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Without a request under way the timing of the quit would prove nothing, hence the ASSERT.
    ASSERT_EQ(silent.requests().size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    driver.request(R"({"op":"quit"})");
    EXPECT_EQ(driver.wait(), 0);
    // Far below the request's 15 s time-out: the quit did not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(driver.errorOutput().find("secret-word"), std::string::npos);
}

}  // namespace
