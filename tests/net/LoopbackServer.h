#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A tiny HTTP server on 127.0.0.1 for tests: it reads each request whole
/// (headers and a Content-Length body), keeps it, and answers the way it is
/// told, or never.
class LoopbackServer {
public:
    enum class Mode { Answer, Silent };
    /// Answer: "HTTP/1.1 <status>" with body; Silent: reads the request and
    /// never answers (the connection stays open until the server stops).
    LoopbackServer(Mode mode, std::string body = "", int status = 200);
    ~LoopbackServer();

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// The raw requests received so far (request line, headers, body).
    std::vector<std::string> requests();
    /// A port nothing listens on (a refused connection).
    static int closedPort();

private:
    void run();
    Mode mode_;
    std::string body_;
    int status_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> heldOpen_;
    std::thread thread_;
};
