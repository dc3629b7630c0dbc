#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class HttpRequest;

/// The outcome of one request, handed to its callback on the main thread.
/// Any answer of the server, whatever its status code, counts as succeeded;
/// a refused connection, a time-out or a bad address does not.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeeded_; }
    /// The HTTP status code; 0 when no answer came.
    long getResponseCode() const { return code_; }
    const std::string& getResponseData() const { return data_; }
    /// Why it failed, in one line; "" when it succeeded.
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool succeeded) { succeeded_ = succeeded; }
    void setResponseCode(long code) { code_ = code; }
    std::string& responseData() { return data_; }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

private:
    HttpRequest* request_;  // retained
    bool succeeded_ = false;
    long code_ = 0;
    std::string data_;
    std::string error_;
};

}  // namespace engine
