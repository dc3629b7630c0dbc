#pragma once

#include <memory>

namespace engine {

class HttpRequest;

/// Sends HTTP requests on a worker thread (libcurl) and hands every answer
/// to its request's callback on the main thread, from the Director's
/// scheduler, so the frame loop never waits for a server. Main thread only.
class HttpClient {
public:
    static HttpClient& getInstance();

    /// Starts the request; its callback runs in a later frame.
    void send(HttpRequest* request);
    /// Drops every request still under way and every answer not yet
    /// delivered; no callback runs for them. Returns at once, even while a
    /// server is silent. The client can be used again afterwards.
    void cancelAll();
    /// Requests sent whose answers have not been delivered yet.
    size_t pendingCount() const;
    /// Delivers the answers that have arrived; the scheduler calls it each
    /// frame while requests are pending (tests may call it directly).
    void processResponses();

    class Impl;

private:
    HttpClient();
    ~HttpClient();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
