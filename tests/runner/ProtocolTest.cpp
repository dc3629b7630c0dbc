// The automation protocol, spoken to the real `bubble --headless` binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/runner/DriverProcess.h"

namespace {

namespace fs = std::filesystem;

// Talks to the driver the way an automation client does: one JSON request per line in, one JSON
// answer per line out. Most tests keep a DriverProcess open and check each answer as it comes,
// while those about the output as a whole or a refused start use runDriver, which gives back the
// exit code and both streams. Every test gets a fresh temporary folder, so a store is shared just
// between the processes one test starts. The start clock is fixed, which lets the tests expect
// exact times.
class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bubble-protocol-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs the string's own buffer,
        // and dir_ can be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = (dir_ / "store.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The empty scene keeps the game's own screens out of the answers. Extra options go to the
    // end, after the fixed ones.
    std::vector<std::string> args(std::vector<std::string> extra = {}) const {
        std::vector<std::string> all = {"--headless", "--scene", "empty", "--store", store_,
                                        "--clock", "2026-03-01T10:00:00"};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }

    fs::path dir_;
    std::string store_;
};

// Gives an empty string when there is no error text. Searching that for an expected part finds
// nothing, so an answer without an error fails the check instead of breaking the test.
std::string errorOf(const rapidjson::Document& answer) {
    if (!answer.HasMember("error") || !answer["error"].IsString()) return "";
    return answer["error"].GetString();
}

// Checks that the member exists and is a boolean before reading it, because RapidJSON asserts on a
// missing member or a wrong type.
bool isOk(const rapidjson::Document& answer) { return answer.HasMember("ok") && answer["ok"].IsBool() && answer["ok"].GetBool(); }

TEST_F(ProtocolTest, BadRequestsAreAnsweredWithAnErrorAndTheDriverGoesOn) {
    struct Case {
        const char* line;
        const char* errorPart;
    };
    // The cases go from lines that do not parse, through missing fields and wrong types, to values
    // out of range and requests that do not fit the current state. Two objects on one line are
    // refused as a whole: had the quit in the second one been obeyed, the next request would get
    // no answer. 4294967296 is 2 to the power of 32, too big for a 32-bit integer.
    const Case cases[] = {
        {"this is not json", "bad JSON"},
        {"{\"op\":\"advance\"", "bad JSON"},
        {"", "bad JSON"},
        {"[1,2]", "must be a JSON object"},
        {"{\"op\":\"advance\",\"seconds\":1} {\"op\":\"quit\"}", "bad JSON"},
        {"{\"op\":\"\xff\xfe\"}", "Invalid encoding"},  // not UTF-8
        {"{}", "missing field 'op'"},
        {"{\"op\":7}", "field 'op' must be a string"},
        {"{\"op\":\"fly\"}", "unknown op 'fly'"},
        {"{\"op\":\"advance\"}", "missing field 'seconds'"},
        {"{\"op\":\"advance\",\"seconds\":\"1\"}", "field 'seconds' must be a number"},
        {"{\"op\":\"advance\",\"seconds\":-1}", "'seconds'"},
        {"{\"op\":\"touch\",\"phase\":\"pressed\",\"x\":1,\"y\":1}", "field 'phase' is 'pressed'"},
        {"{\"op\":\"touch\",\"phase\":\"began\",\"x\":1}", "missing field 'y'"},
        {"{\"op\":\"key\",\"key\":\"home\"}", "field 'key' is 'home'"},
        {"{\"op\":\"tap\",\"path\":\"Panel_1/Button_4\"}", "no visible node"},
        {"{\"op\":\"tap\",\"path\":\"Panel_1//Button_4\"}", "field 'path'"},
        {"{\"op\":\"tree\",\"depth\":-1}", "'depth'"},
        {"{\"op\":\"tree\",\"depth\":1.5}", "field 'depth' must be a 32-bit integer"},
        {"{\"op\":\"store_get\",\"key\":\"Coin\",\"type\":\"float\",\"default\":0}", "field 'type' is 'float'"},
        {"{\"op\":\"store_get\",\"key\":\"Coin\",\"type\":\"int\"}", "missing field 'default'"},
        {"{\"op\":\"store_set\",\"key\":\"soundOn\",\"type\":\"bool\",\"value\":1}", "field 'value' must be true or false"},
        {"{\"op\":\"store_set\",\"key\":\"Coin\",\"type\":\"int\",\"value\":4294967296}", "32-bit integer"},
        {"{\"op\":\"store_set\",\"key\":\"\",\"type\":\"int\",\"value\":1}", "field 'key' must not be empty"},
        {"{\"op\":\"set_clock\",\"time\":\"tomorrow\"}", "field 'time' is 'tomorrow'"},
        {"{\"op\":\"app\",\"event\":\"sleep\"}", "field 'event' is 'sleep'"},
        {"{\"op\":\"screenshot\",\"path\":\"shot.png\"}", "--render gl"},
        {"{\"op\":\"board\"}", "no level is running"},
        {"{\"op\":\"sdk_answer\",\"entry\":\"VideoCallBack\",\"args\":[]}", "field 'args' must hold one or two integers"},
    };
    // One process serves all the cases, so a bad line that upset the driver would show in the
    // cases after it.
    DriverProcess driver(args());
    for (const Case& c : cases) {
        rapidjson::Document answer = driver.request(c.line);
        EXPECT_FALSE(isOk(answer)) << c.line;
        EXPECT_NE(errorOf(answer).find(c.errorPart), std::string::npos)
            << c.line << " -> error '" << errorOf(answer) << "', expected it to mention '" << c.errorPart << "'";
        // The driver is still there and still counts time after every bad line.
        EXPECT_TRUE(isOk(driver.request("{\"op\":\"advance\",\"seconds\":0}"))) << "after " << c.line;
    }
    EXPECT_TRUE(isOk(driver.request("{\"op\":\"quit\"}")));
    EXPECT_EQ(driver.wait(), 0);
}

TEST_F(ProtocolTest, AdvanceRunsWholeFramesAndTheTotalNeverDrifts) {
    // expectedTotal is the time since the driver started, not the time of this step, so the steps
    // build on each other and their order matters.
    struct Step {
        double seconds;
        double expectedTotal;
        int repeat;
    };
    // 0.01 s is less than a frame; a hundred of them still make one second,
    // because the seconds asked for are summed before they become frames.
    const Step steps[] = {{1, 1, 1}, {0.5, 1.5, 1}, {0.01, 2.5, 100}, {0, 2.5, 1}, {1.0 / 60, 2.5 + 1.0 / 60, 1}, {3600, 3602.5 + 1.0 / 60, 1}};
    DriverProcess driver(args());
    for (const Step& step : steps) {
        rapidjson::Document answer;
        for (int i = 0; i < step.repeat; ++i) {
            // std::to_string keeps six decimals, so 1/60 is sent as 0.016667, a touch more than
            // one frame and still one frame. The answer of the last repeat is the one that is
            // checked, with the total after all of them.
            answer = driver.request("{\"op\":\"advance\",\"seconds\":" + std::to_string(step.seconds) + "}");
        }
        ASSERT_TRUE(isOk(answer) && answer["time"].IsNumber()) << step.seconds;
        // Whole frames: the total is an exact multiple of 1/60 s.
        EXPECT_DOUBLE_EQ(answer["time"].GetDouble(), step.expectedTotal) << "after advancing " << step.seconds;
    }
}

TEST_F(ProtocolTest, DeviceClockMovesWithTheVirtualClockAndSetClock) {
    DriverProcess driver(args());
    // Gives an empty string for an answer without a time, which then fails the comparison with a
    // readable message.
    auto clock = [&] {
        rapidjson::Document answer = driver.request("{\"op\":\"clock\"}");
        return answer.HasMember("time") && answer["time"].IsString() ? std::string(answer["time"].GetString()) : "";
    };
    EXPECT_EQ(clock(), "2026-03-01T10:00:00");  // from --clock
    // 61 seconds carry over into the minutes: 10:00:00 becomes 10:01:01.
    driver.request("{\"op\":\"advance\",\"seconds\":61}");
    EXPECT_EQ(clock(), "2026-03-01T10:01:01");

    rapidjson::Document set = driver.request("{\"op\":\"set_clock\",\"time\":\"2026-03-01T23:59:59\"}");
    ASSERT_TRUE(isOk(set));
    EXPECT_STREQ(set["time"].GetString(), "2026-03-01T23:59:59");
    // Sixty frames of 1/60 s are one whole second: the date turns exactly.
    driver.request("{\"op\":\"advance\",\"seconds\":1}");
    EXPECT_EQ(clock(), "2026-03-02T00:00:00");

    // In the background no frames run, but time still passes on the device.
    EXPECT_TRUE(isOk(driver.request("{\"op\":\"app\",\"event\":\"background\"}")));
    // 1800 seconds are half an hour, so midnight becomes 00:30:00 although the app is in the
    // background.
    driver.request("{\"op\":\"advance\",\"seconds\":1800}");
    EXPECT_EQ(clock(), "2026-03-02T00:30:00");
    EXPECT_TRUE(isOk(driver.request("{\"op\":\"app\",\"event\":\"foreground\"}")));

    // A whole day of frames still ends on the second. It is asked for an hour
    // at a time: the lives and the global tick write the store every second,
    // and a slow (sanitizer) build must still answer each request in time.
    for (int hour = 0; hour < 24; ++hour) driver.request("{\"op\":\"advance\",\"seconds\":3600}");
    // 24 times 3600 seconds is exactly one day, so the time of day is the same as before and the
    // date is one further.
    EXPECT_EQ(clock(), "2026-03-03T00:30:00");
}

TEST_F(ProtocolTest, StoreValuesHoldWithinARunAndAcrossRuns) {
    {
        DriverProcess driver(args());
        // The defaults asked for, 7 and true, differ from the values written below, -42 and false.
        // A value that was lost would therefore show up as its default.
        EXPECT_EQ(driver.request("{\"op\":\"store_get\",\"key\":\"Coin\",\"type\":\"int\",\"default\":7}")["value"].GetInt(), 7);
        EXPECT_TRUE(driver.request("{\"op\":\"store_get\",\"key\":\"soundOn\",\"type\":\"bool\",\"default\":true}")["value"].GetBool());
        EXPECT_TRUE(isOk(driver.request("{\"op\":\"store_set\",\"key\":\"Coin\",\"type\":\"int\",\"value\":-42}")));
        EXPECT_TRUE(isOk(driver.request("{\"op\":\"store_set\",\"key\":\"soundOn\",\"type\":\"bool\",\"value\":false}")));
        EXPECT_EQ(driver.request("{\"op\":\"store_get\",\"key\":\"Coin\",\"type\":\"int\",\"default\":7}")["value"].GetInt(), -42);
        EXPECT_FALSE(driver.request("{\"op\":\"store_get\",\"key\":\"soundOn\",\"type\":\"bool\",\"default\":true}")["value"].GetBool());
        driver.request("{\"op\":\"quit\"}");
        // The first process must have ended before the second opens the same store, or the second
        // could read it too early.
        EXPECT_EQ(driver.wait(), 0);
    }
    DriverProcess again(args());
    EXPECT_EQ(again.request("{\"op\":\"store_get\",\"key\":\"Coin\",\"type\":\"int\",\"default\":7}")["value"].GetInt(), -42);
    EXPECT_FALSE(again.request("{\"op\":\"store_get\",\"key\":\"soundOn\",\"type\":\"bool\",\"default\":true}")["value"].GetBool());
}

TEST_F(ProtocolTest, QuitAndEndOfInputEndTheRunCleanlyWithOnlyAnswersOnStdout) {
    // Four requests, one of them broken on purpose: a bad line gets an answer too, so it counts
    // like the others.
    const std::string session =
        "{\"op\":\"advance\",\"seconds\":0.5}\n"
        "not json\n"
        "{\"op\":\"log\"}\n"
        "{\"op\":\"tree\",\"depth\":3}\n";
    struct Case {
        const char* name;
        std::string ending;
        size_t answers;
    };
    // With quit there are four answers plus the one to quit itself, and the advance after it gets
    // none. Without it the input just ends after four answers, which is also a clean end with exit
    // code 0.
    const Case cases[] = {{"quit", "{\"op\":\"quit\"}\n{\"op\":\"advance\",\"seconds\":1}\n", 5},
                          {"end of input", "", 4}};
    for (const Case& c : cases) {
        RunResult run = runDriver(args(), session + c.ending);
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.stdErr;
        // Every line of stdout is one answer object; nothing else is there,
        // and nothing is answered after quit.
        size_t lines = 0, start = 0;
        // Walks the output line by line. A last line without its newline fails the test, since a
        // client that reads by lines would wait for it.
        while (start < run.stdOut.size()) {
            size_t nl = run.stdOut.find('\n', start);
            ASSERT_NE(nl, std::string::npos) << c.name << ": unterminated output";
            rapidjson::Document doc;
            // The length limits the parser to this one line; without it the next answer would
            // count as extra text and be an error.
            doc.Parse(run.stdOut.c_str() + start, nl - start);
            EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("ok"))
                << c.name << ": " << run.stdOut.substr(start, nl - start);
            ++lines;
            start = nl + 1;
        }
        EXPECT_EQ(lines, c.answers) << c.name << ":\n" << run.stdOut;
    }
}

TEST_F(ProtocolTest, EmptySceneAnswersSceneTreeInputAndAppRequests) {
    DriverProcess driver(args());
    rapidjson::Document scene = driver.request("{\"op\":\"scene\"}");
    ASSERT_TRUE(isOk(scene));
    // There is no bottom layer to name the scene by, so the scene's own type is given.
    EXPECT_STREQ(scene["scene"].GetString(), "Scene");
    EXPECT_TRUE(scene["children"].IsArray() && scene["children"].Empty());

    rapidjson::Document tree = driver.request("{\"op\":\"tree\",\"depth\":2}");
    ASSERT_TRUE(isOk(tree));
    const rapidjson::Value& root = tree["tree"];
    EXPECT_STREQ(root["type"].GetString(), "Scene");
    // The fields a client may rely on are checked for presence here, not for their values.
    for (const char* field : {"name", "tag", "z", "position", "scale", "rotation", "opacity", "visible", "children"}) {
        EXPECT_TRUE(root.HasMember(field)) << field;
    }

    // Nothing listens on an empty scene, so nothing takes the touch.
    rapidjson::Document began = driver.request("{\"op\":\"touch\",\"phase\":\"began\",\"x\":400,\"y\":640}");
    ASSERT_TRUE(isOk(began));
    EXPECT_FALSE(began["taken"].GetBool());
    // These go to the same driver in this order: the touch that began above moves and ends, and
    // the app comes back to the foreground before the last requests.
    for (const char* line : {"{\"op\":\"touch\",\"phase\":\"moved\",\"x\":410,\"y\":600}",
                             "{\"op\":\"touch\",\"phase\":\"ended\",\"x\":410,\"y\":600}",
                             "{\"op\":\"key\",\"key\":\"back\"}",
                             "{\"op\":\"app\",\"event\":\"background\"}",
                             "{\"op\":\"app\",\"event\":\"foreground\"}"}) {
        EXPECT_TRUE(isOk(driver.request(line))) << line;
    }
    rapidjson::Document sounds = driver.request("{\"op\":\"sounds\"}");
    EXPECT_TRUE(isOk(sounds) && sounds["sounds"].IsArray());
    rapidjson::Document log = driver.request("{\"op\":\"log\"}");
    EXPECT_TRUE(isOk(log) && log["lines"].IsArray());
}

TEST_F(ProtocolTest, StartUpRefusesBadOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Written as one argument with an equals sign, while args() passes name and value separately,
    // so both forms are covered.
    const std::string store = "--store=" + store_;
    // Each case gives its options to a fresh process. Some values are wrong in themselves, such as
    // 0x1280, which is a width of 0. Others clash: --level 2 and --scene empty are each fine alone
    // but not together. A trailing --seed has no value at all.
    const Case cases[] = {
        {{"--headless", "--scene", "moon"}, "--scene 'moon'"},
        {{"--headless", "--seed", "abc"}, "--seed 'abc'"},
        {{"--headless", "--seed", "-1"}, "--seed '-1'"},
        {{"--headless", "--clock", "2026-13-01T00:00:00"}, "--clock"},
        {{"--headless", "--size", "800"}, "--size '800'"},
        {{"--headless", "--size", "0x1280"}, "--size '0x1280'"},
        {{"--headless", "--render", "vulkan"}, "--render 'vulkan'"},
        {{"--headless", "--level", "0"}, "--level '0'"},
        {{"--headless", "--level", "2", "--scene", "empty"}, "--level and --scene"},
        {{"--headless", "--content", "/no/such/dir"}, "--content '/no/such/dir'"},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--headless", "--scene", "empty", store, "--log", "/no/such/dir/log.txt"}, "cannot write the log file"},
        {{"--headless", "--fly"}, "unknown option --fly"},
        {{"--headless", "level1"}, "unexpected argument 'level1'"},
    };
    for (const Case& c : cases) {
        RunResult run = runDriver(c.args);
        // Joined just for the failure messages, to tell which case went wrong.
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(run.exitCode, 2) << joined << "\n" << run.stdErr;
        EXPECT_NE(run.stdErr.find(c.message), std::string::npos) << joined << "\nstderr: " << run.stdErr;
        // Standard output is kept for answers, so a start that is refused must leave it empty and
        // explain itself on standard error.
        EXPECT_EQ(run.stdOut, "") << joined;
    }
}

}  // namespace
