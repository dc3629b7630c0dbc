#include "platform/FacebookMgr.h"

#include "engine/base/Log.h"
#include "platform/FacebookInterface.h"

FacebookMgr* FacebookMgr::GetInstance() {
    static FacebookMgr* instance = new FacebookMgr();  // lives for the process
    return instance;
}

void FacebookMgr::Login() {
    FacebookInterface::login(FacebookInterface::kEventLogin, nullptr);
    engine::log("FacebookMgr::Login");
}

void FacebookMgr::Logout() {
    FacebookInterface::logout();
    engine::log("FacebookMgr::Logout");
}

bool FacebookMgr::IsLogin() const { return FacebookInterface::isLogin(); }

void FacebookMgr::OnGetResponse(int event, const char* text) {
    engine::log("FacebookMgr::OnGetResponse %d [%s]", event, text ? text : "NULL");
    // No text is not "success": observers see it as an empty one.
    NotifyObserver(event, text ? text : "");
}
