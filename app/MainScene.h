#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "platform/Observer.h"

namespace engine {
class Button;
class HttpClient;
class HttpResponse;
class Scene;
class Timeline;
}  // namespace engine

/// The title scene: play (straight into level 1 while no level is won, else
/// the level map), the social-network login and logout, the back key's
/// native advert, and the login request sent each time it is built.
class MainScene : public engine::Layer, public Observer {
public:
    ENGINE_NODE_TYPE(MainScene)
    static engine::Scene* createScene();
    static MainScene* create();
    ~MainScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    /// Logs out when the social network reports a login, else logs in.
    void onFacebookLogin();
    /// The social-network manager's notifications (0 login result, 2 logout).
    void OnNotify(int event, const std::string& text) override;
    /// The answer to the login request.
    void httpResponse_call(engine::HttpClient* client, engine::HttpResponse* response);

    void onPlay();
    void onBackKey();

    bool nativeShown = false;
    bool leaving = false;
    engine::Button* loginButton = nullptr;   // "Button2"
    engine::Button* logoutButton = nullptr;  // "Button_3"
    engine::Node* loginGlow = nullptr;       // "Button2/guang"
    engine::Node* loginGift = nullptr;       // "Button2/libao"

    static constexpr const char* kLayoutFile = "CSBs/MainScene.csb";
    static constexpr const char* kLoginPath = "/jsGameFront/api/appLogin";
    static constexpr const char* kLoginTag = "Post_My_Data";
    static constexpr int kCurtainZ = 20000;
    static constexpr int kRewardZ = 20000;
    static constexpr int kResultDialogZ = 10000;
    static constexpr int kFirstLoginCoins = 50;

private:
    void buildLayout();
    void showLoginState(bool loggedIn);
    void hideFirstLoginHints();
    void sendLoginRequest();

    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;  // runs on layout_
};
