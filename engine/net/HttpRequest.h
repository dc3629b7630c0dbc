#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

/// One HTTP request: what to send and who receives the answer. Built on the
/// main thread and handed to HttpClient::send(); the client keeps it alive
/// until its answer has been delivered or the request was cancelled.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    /// The whole address: "http://host:port/path". Only http and https are
    /// ever fetched.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    /// The body sent with a POST, as is.
    void setRequestData(std::string data) { data_ = std::move(data); }
    const std::string& getRequestData() const { return data_; }
    /// Extra header lines ("Name: value").
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    /// A name for logs and for the receiver to tell its requests apart.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    /// Runs on the main thread with the answer.
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }
    /// Seconds the whole exchange may take, and the connection alone; the
    /// request then fails with a time-out.
    void setTimeouts(double totalSeconds, double connectSeconds) {
        timeout_ = totalSeconds;
        connectTimeout_ = connectSeconds;
    }
    double getTimeout() const { return timeout_; }
    double getConnectTimeout() const { return connectTimeout_; }

    /// "name=value&name=value" with names and values percent-encoded, in the
    /// order given: the body of an HTML form post.
    static std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);
    /// Percent-encodes everything but letters, digits and "-._~".
    static std::string urlEncode(const std::string& text);

private:
    HttpRequest() = default;
    Type type_ = Type::GET;
    std::string url_, data_, tag_;
    std::vector<std::string> headers_;
    Callback callback_;
    double timeout_ = 15;
    double connectTimeout_ = 5;
};

}  // namespace engine
