// The driver's requests about the Java side, spoken to `bubble --headless`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runner/DriverFixture.h"

namespace {

// Each test starts its own driver process and talks to it in JSON, so nothing here calls the SDK
// code directly.
class SDKRequestsTest : public DriverFixture {};

// Presence and type are checked before the value is read, because rapidjson asserts on a missing
// member or a wrong type.
bool isOk(const rapidjson::Document& answer) {
    return answer.HasMember("ok") && answer["ok"].IsBool() && answer["ok"].GetBool();
}

std::vector<std::string> logLines(DriverProcess& driver) {
    rapidjson::Document log = driver.request(R"({"op":"log"})");
    std::vector<std::string> lines;
    // A malformed answer gives an empty list, so the caller's contains() check fails instead of
    // the test process aborting.
    if (!log.HasMember("lines") || !log["lines"].IsArray()) return lines;
    for (const auto& line : log["lines"].GetArray()) lines.emplace_back(line.GetString());
    return lines;
}

// Matches part of a line, so a prefix or suffix around the text does not matter.
bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST_F(SDKRequestsTest, CallsAreHandedOutOnceAndAnswersReachTheEntries) {
    DriverProcess driver(args());
    rapidjson::Document calls = driver.request(R"({"op":"sdk_calls"})");
    ASSERT_TRUE(isOk(calls));
    ASSERT_TRUE(calls["calls"].IsArray());
    EXPECT_TRUE(calls["calls"].Empty()) << "an empty scene asks the Java side nothing";

    // Lines logged up to this point are read and ignored; the expectations below look at the next
    // read.
    logLines(driver);
    rapidjson::Document has = driver.request(R"({"op":"sdk_answer","entry":"HasCallBack","args":[1,0]})");
    ASSERT_TRUE(isOk(has));
    std::vector<std::string> lines = logLines(driver);
    EXPECT_TRUE(contains(lines, "here here here"));
    EXPECT_TRUE(contains(lines, "getHasResult : 1"));

    EXPECT_TRUE(isOk(driver.request(R"({"op":"sdk_answer","entry":"VideoCallBack","args":[0]})")));
    EXPECT_TRUE(contains(logLines(driver), "fail")) << "a video answer other than 1";
}

// The five requests have no arguments, an empty list, too many arguments, a string where a number
// belongs, and an unknown entry. Each must get an error text as well as a refusal, and the same
// process must still serve a valid request afterwards.
TEST_F(SDKRequestsTest, BadAnswersAreRefusedClearly) {
    DriverProcess driver(args());
    for (const char* line : {R"({"op":"sdk_answer","entry":"VideoCallBack"})",
                             R"({"op":"sdk_answer","entry":"VideoCallBack","args":[]})",
                             R"({"op":"sdk_answer","entry":"VideoCallBack","args":[1,2,3]})",
                             R"({"op":"sdk_answer","entry":"HasCallBack","args":["1"]})",
                             R"({"op":"sdk_answer","entry":"Other","args":[1]})"}) {
        rapidjson::Document answer = driver.request(line);
        EXPECT_FALSE(isOk(answer)) << line;
        EXPECT_TRUE(answer.HasMember("error") && answer["error"].IsString()) << line;
    }
    EXPECT_TRUE(isOk(driver.request(R"({"op":"sdk_calls"})"))) << "the driver goes on";
}
