/*
 * Checks the login request that the title sends when it is shown. Each test puts an address,
 * account and password in the environment or the settings file, shows the title, and runs frames
 * while a loopback server answers, refuses or stays silent. Results are read from the requests the
 * server received, the log lines, and the HTTP client's count of pending requests. The settings
 * must be in place before showTitle(), and reading the log empties it, so lines needed later have
 * to be kept from the first read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "app/LoginSettings.h"
#include "app/MainScene.h"
#include "progress/LevelScene.h"
#include "tests/app/TitleFixture.h"
#include "tests/net/LoopbackServer.h"

namespace {
constexpr const char* kAccount = "player one";
// The @, & and = all need percent-encoding in a form body. A bare & would end the password field
// early, so the expected text is p%40ss%26word%3D1.
constexpr const char* kPassword = "p@ss&word=1";
}  // namespace

class LoginRequestTest : public TitleFixture {
protected:
    static void setLogin(const std::string& url) {
        // The last argument, 1, overwrites, so a test that loops over several addresses gets the
        // new one on each call. TitleFixture unsets all three variables before and after each
        // test.
        setenv("BUBBLE_LOGIN_URL", url.c_str(), 1);
        setenv("BUBBLE_LOGIN_ACCOUNT", kAccount, 1);
        setenv("BUBBLE_LOGIN_PASSWORD", kPassword, 1);
    }

    /// Frames with real time between them, until a line holding part is
    /// logged; all lines logged meanwhile.
    static std::vector<std::string> runUntilLogged(const std::string& part, int frames = 300) {
        std::vector<std::string> lines;
        // The search covers all the lines gathered so far, because logLines() hands each line out
        // once. On a timeout the loop just ends, so callers must check for the line themselves.
        for (int i = 0; i < frames && !hasLine(lines, part); ++i) {
            runFrames(1);
            // The request and answer need real time, which frames alone don't give. With 300
            // frames of 10 ms the wait gives up after three seconds or a little more.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            auto more = logLines();
            lines.insert(lines.end(), more.begin(), more.end());
        }
        return lines;
    }

    static bool mentionsPassword(const std::vector<std::string>& lines) {
        // Both the plain and the percent-encoded spelling count as a leak. The start of the
        // encoded form is enough to recognise it.
        return hasLine(lines, kPassword) || hasLine(lines, "p%40ss");
    }

    void writeSettingsFile(const std::string& text, mode_t mode) {
        std::filesystem::create_directories(configDir_ / "bubble");
        const auto path = configDir_ / "bubble" / "login.conf";
        std::ofstream(path) << text;
        // The mode is set after writing because the process's umask could mask bits given at
        // creation. The temporary stream above is closed by the end of its statement, so the text
        // is already in the file.
        chmod(path.c_str(), mode);
    }
};

TEST_F(LoginRequestTest, TheTitleSendsOneFormPostWithTheAccountThenThePassword) {
    LoopbackServer server(LoopbackServer::Mode::Answer, "{\"code\":\"200\",\"msg\":\"ok\"}");
    // The added slash checks that joining the address and the path gives one slash, not two; the
    // request line below is compared exactly.
    setLogin(server.baseUrl() + "/");
    showTitle();
    auto lines = runUntilLogged("login answer code:");
    EXPECT_TRUE(hasLine(lines, "MainScene: login answer, HTTP status 200"));
    EXPECT_TRUE(hasLine(lines, "MainScene: login answer code: 200"));
    EXPECT_FALSE(mentionsPassword(lines));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    const std::string body = "accountNumber=player%20one&password=p%40ss%26word%3D1";
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(r.rfind("POST /jsGameFront/api/appLogin HTTP/1.1\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos) << r;
    // The 4 skips the blank line that ends the headers. Comparing the whole rest also catches
    // stray bytes after the body.
    EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), body);
}

TEST_F(LoginRequestTest, WhateverTheServerDoesTheTitleWorksTheSame) {
    LoopbackServer numeric(LoopbackServer::Mode::Answer, "{\"code\":1}");
    LoopbackServer notJson(LoopbackServer::Mode::Answer, "<html>busy</html>", 503);
    LoopbackServer array(LoopbackServer::Mode::Answer, "[1,2]");
    LoopbackServer silent(LoopbackServer::Mode::Silent);
    const struct {
        std::string url;
        const char* logged;  // nullptr: no answer is waited for
    } cases[] = {
        {numeric.baseUrl(), "login answer code: 1"},
        {notJson.baseUrl(), "login answer is not JSON"},
        {array.baseUrl(), "HTTP status 200"},
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()), "login request failed"},
        {silent.baseUrl(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        setLogin(c.url);
        // With level 3 saved, play leads to the map. With 0 it would go straight to loading level
        // one and no LevelScene would appear.
        store().setIntegerForKey("CURR_LEVEL", 3);
        MainScene* title = showTitle();
        if (c.logged) {
            EXPECT_TRUE(hasLine(runUntilLogged(c.logged), c.logged));
        } else {
            runFrames(30);
            EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 1u) << "still waiting, and the frames run";
        }
        title->onPlay();
        // The curtain takes 60 frames to close, so the new scene is there after 61.
        runFrames(61);
        EXPECT_NE(layer<LevelScene>(), nullptr) << "play works the same";
        // Ends the request that the silent server never answers, and leaves the next case a client
        // with nothing pending.
        engine::HttpClient::getInstance().cancelAll();
        EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 0u);
    }
}

TEST_F(LoginRequestTest, WithoutSettingsNothingIsSentAndOneLineSaysWhy) {
    showTitle();
    auto lines = logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("login request not sent") != l.npos; }), 1);
    EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 0u);
}

TEST_F(LoginRequestTest, TheSettingsFileIsUsedOnlyWhenOnlyItsOwnerMayReadIt) {
    LoopbackServer server(LoopbackServer::Mode::Answer, "{}");
    // The text mixes "key = value" with "key=value" and has a # line, so the later successful
    // login also shows that the reader copes with these forms.
    writeSettingsFile("# login\nurl = " + server.baseUrl() + "\naccount = " + kAccount + "\npassword=" + kPassword + "\n",
                      0644);
    showTitle();
    auto lines = logLines();
    EXPECT_TRUE(hasLine(lines, "can be read or changed by other users; ignored"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("login") != l.npos; }), 1);
    EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 0u);

    // Only the mode changes, not the text, so the mode alone decides whether the file is used. A
    // new title is shown to read the settings again.
    chmod((configDir_ / "bubble" / "login.conf").c_str(), 0600);
    showTitle();
    runUntilLogged("HTTP status");
    // Exactly one request in total also proves that the first title, with the file at 0644, sent
    // nothing.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("accountNumber=player%20one&password=p%40ss"), std::string::npos);

    // The environment wins over the file, value by value.
    setenv("BUBBLE_LOGIN_ACCOUNT", "other", 1);
    showTitle();
    runUntilLogged("HTTP status");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_NE(server.requests()[1].find("accountNumber=other&password=p%40ss"), std::string::npos);
}

TEST_F(LoginRequestTest, ThePasswordTravelsOnlyOverHttpsOrToThisMachine) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://login.example.com", true},
        {"https://login.example.com:8443/", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost", true},
        {"http://[::1]:9000", true},
        {"http://login.example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"http://localhost@login.example.com", false},
        {"ftp://127.0.0.1", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://host name", false},
    };
    // Plain http passes only when the host itself is this machine. One refused name merely begins
    // with the loopback address, and another has localhost before the @, where it is a user name
    // and the real host follows.
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(LoginSettings::checkAddress(c.url, why), c.accepted) << c.url << ": " << why;
    }
    // The same rule seen through the title: a refused address is logged and no request is started.
    setLogin("http://login.example.com");
    showTitle();
    EXPECT_TRUE(hasLine(logLines(), "must use https"));
    EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 0u);
}
