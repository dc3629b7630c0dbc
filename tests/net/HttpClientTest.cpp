/*
 * Sends real requests to loopback servers in the test process and checks what the client reports
 * back. exchange() installs the callback, sends the request and keeps turning the main loop until
 * the callback has filled an Outcome or the frames run out. The tests share one HttpClient, so
 * each must leave it with nothing pending.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Director.h"
#include "tests/net/LoopbackServer.h"

namespace {

// Holds copies of the response's values, so the checks don't touch the response after its callback
// has returned. The code starts at -1 to tell a value never set from the 0 that a failure reports.
struct Outcome {
    bool succeeded = false;
    long code = -1;
    std::string body, error, tag;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The callback set by exchange() writes to a local variable of that call. A request still
    // pending after exchange() gave up must therefore be dropped before another frame can deliver
    // its answer.
    void TearDown() override { engine::HttpClient::getInstance().cancelAll(); }

    /// Sends and runs frames (real time passes) until the answer came.
    static std::optional<Outcome> exchange(engine::HttpRequest* request, int maxFrames = 600) {
        std::optional<Outcome> outcome;
        request->setResponseCallback([&outcome](engine::HttpClient*, engine::HttpResponse* response) {
            outcome = Outcome{response->isSucceed(), response->getResponseCode(), response->getResponseData(),
                              response->getErrorBuffer(), response->getHttpRequest()->getTag(),
                              std::this_thread::get_id()};
        });
        engine::HttpClient::getInstance().send(request);
        // The frame step only moves simulated time, while the network needs real time, hence the
        // sleep. 600 frames of 10 ms wait at least 6 s, longer than the 5 s time-outs used below,
        // so a time-out is reported before the loop ends.
        for (int i = 0; i < maxFrames && !outcome; ++i) {
            engine::Director::getInstance().mainLoop(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return outcome;
    }

    static engine::HttpRequest* post(const std::string& url, const std::string& body) {
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setRequestType(engine::HttpRequest::Type::POST);
        request->setUrl(url);
        request->setRequestData(body);
        request->setTag("probe");
        return request;
    }
};

TEST_F(HttpClientTest, FormBodiesKeepTheirOrderAndEncodeEverythingButUnreserved) {
    // A space becomes %20 and not a plus sign, and the separators & and = are escaped inside
    // values so that they can't split a field. The accented letter goes out as its two UTF-8
    // bytes, C3 and A9.
    EXPECT_EQ(engine::HttpRequest::formBody({{"accountNumber", "player one"}, {"password", "a&b=c%d+é"}}),
              "accountNumber=player%20one&password=a%26b%3Dc%25d%2B%C3%A9");
    EXPECT_EQ(engine::HttpRequest::formBody({}), "");
    EXPECT_EQ(engine::HttpRequest::urlEncode("Az09-._~"), "Az09-._~");
}

TEST_F(HttpClientTest, APostReachesTheServerAndItsAnswerComesOnTheMainThread) {
    // A status of 201 shows that the server's own code is passed on and that success isn't limited
    // to 200.
    LoopbackServer server(LoopbackServer::Mode::Answer, "{\"code\":\"ok\"}", 201);
    engine::HttpRequest* request = post(server.baseUrl() + "/a/b", "x=1&y=2");
    request->setHeaders({"Content-Type: application/x-www-form-urlencoded"});
    auto outcome = exchange(request);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded) << outcome->error;
    EXPECT_EQ(outcome->code, 201);
    EXPECT_EQ(outcome->body, "{\"code\":\"ok\"}");
    EXPECT_EQ(outcome->tag, "probe");
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 0u);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind from position 0 can match only at the very start, so this tests the request line as a
    // prefix.
    EXPECT_EQ(requests[0].rfind("POST /a/b HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("\r\nContent-Length: 7\r\n"), std::string::npos);
    EXPECT_EQ(requests[0].find("Expect:"), std::string::npos) << "no waiting for 100 Continue";
    EXPECT_EQ(requests[0].substr(requests[0].size() - 7), "x=1&y=2");
}

TEST_F(HttpClientTest, FailuresAnswerWithAReasonAndNoStatus) {
    // This server accepts the request but never answers, so only the client's time-out of 0.3 s
    // can end that case.
    LoopbackServer silent(LoopbackServer::Mode::Silent);
    const struct {
        const char* what;
        std::string url;
        double timeout;
    } cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/", 5},
        {"silent server past the time-out", silent.baseUrl() + "/", 0.3},
        {"not a web address", "file:///etc/hostname", 5},
        {"another protocol", "ftp://127.0.0.1/", 5},
    };
    for (const auto& c : cases) {
        engine::HttpRequest* request = post(c.url, "a=b");
        request->setTimeouts(c.timeout, c.timeout);
        auto outcome = exchange(request);
        // A failed request must still run its callback; otherwise exchange() would return empty.
        ASSERT_TRUE(outcome) << c.what;
        EXPECT_FALSE(outcome->succeeded) << c.what;
        EXPECT_EQ(outcome->code, 0) << c.what;
        EXPECT_FALSE(outcome->error.empty()) << c.what;
    }
}

TEST_F(HttpClientTest, AnAnswerTooLongFails) {
    // 2 << 20 is 2,097,152 bytes, more than the client accepts as a body. The answer then counts
    // as failed although the server replied.
    LoopbackServer server(LoopbackServer::Mode::Answer, std::string(2 << 20, 'x'));
    auto outcome = exchange(post(server.baseUrl() + "/", ""));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_NE(outcome->error.find("longer"), std::string::npos) << outcome->error;
}

TEST_F(HttpClientTest, CancellingDropsASilentRequestAtOnceAndNoCallbackRuns) {
    LoopbackServer silent(LoopbackServer::Mode::Silent);
    bool called = false;
    engine::HttpRequest* request = post(silent.baseUrl() + "/", "a=b");
    request->setResponseCallback([&called](engine::HttpClient*, engine::HttpResponse*) { called = true; });
    engine::HttpClient& client = engine::HttpClient::getInstance();
    client.send(request);
    // No frames run here, so the request has to leave without help from the main loop. Waiting up
    // to about a second for it to arrive makes sure that a request already under way is cancelled,
    // not one still unsent.
    for (int i = 0; i < 50 && silent.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(silent.requests().size(), 1u) << "the request reached the server";
    EXPECT_EQ(client.pendingCount(), 1u);

    client.cancelAll();
    EXPECT_EQ(client.pendingCount(), 0u);
    // Thirty frames give a callback left in a queue the chance to run and be noticed.
    for (int i = 0; i < 30; ++i) engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(called);

    // Still usable afterwards.
    LoopbackServer server(LoopbackServer::Mode::Answer, "{}");
    auto outcome = exchange(post(server.baseUrl() + "/", ""));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded);
}

}  // namespace
