// The title's login request: one form post to the login server, fire and
// forget. Nothing of the title depends on its answer.
#include <rapidjson/document.h>

#include <string>

#include "app/LoginSettings.h"
#include "app/MainScene.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace {

// A silent server gives up well before a player would notice anything;
// the title never waits for it anyway.
constexpr double kTimeoutSeconds = 15;
constexpr double kConnectTimeoutSeconds = 5;
// What the server says goes to the log: printable characters only, and
// not too many of them.
constexpr size_t kLoggedTextMax = 64;

std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= kLoggedTextMax) {
            out += "...";
            break;
        }
        out += (c >= ' ' && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string joinPath(std::string base, const char* path) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

}  // namespace

void MainScene::sendLoginRequest() {
    std::string why;
    std::optional<LoginSettings> settings = LoginSettings::load(why);
    if (!settings) {
        engine::log("MainScene: login request not sent: %s", why.c_str());
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(joinPath(settings->url, kLoginPath));
    request->setRequestData(
        engine::HttpRequest::formBody({{"accountNumber", settings->account}, {"password", settings->password}}));
    request->setHeaders({"Content-Type: application/x-www-form-urlencoded"});
    request->setTag(kLoginTag);
    request->setTimeouts(kTimeoutSeconds, kConnectTimeoutSeconds);
    // The title is kept until its answer comes (at most the time-out).
    engine::RefPtr<MainScene> self(this);
    request->setResponseCallback(
        [self](engine::HttpClient* client, engine::HttpResponse* response) { self->httpResponse_call(client, response); });
    engine::HttpClient::getInstance().send(request);
}

void MainScene::httpResponse_call(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) {
        engine::log("MainScene: login request: no response");
        return;
    }
    if (!response->isSucceed()) {
        engine::log("MainScene: login request failed: %s", response->getErrorBuffer().c_str());
        return;
    }
    engine::log("MainScene: login answer, HTTP status %ld", response->getResponseCode());
    rapidjson::Document document;
    document.Parse(response->getResponseData().c_str(), response->getResponseData().size());
    if (document.HasParseError()) {
        engine::log("MainScene: login answer is not JSON");
        return;
    }
    if (!document.IsObject()) return;
    auto code = document.FindMember("code");
    if (code == document.MemberEnd()) return;
    // Servers send the code as text or as a number; both read as text.
    std::string text;
    if (code->value.IsString()) {
        text.assign(code->value.GetString(), code->value.GetStringLength());
    } else if (code->value.IsInt64()) {
        text = std::to_string(code->value.GetInt64());
    } else {
        engine::log("MainScene: login answer's code is neither text nor a whole number");
        return;
    }
    engine::log("MainScene: login answer code: %s", printable(text).c_str());
}
