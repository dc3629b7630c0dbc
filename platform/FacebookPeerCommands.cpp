/*
 * Turns a text command that begins with "title_" into a press on the running title or a yes-or-no
 * question about it. The title is looked up afresh for each command, so no pointer to it is kept
 * across a scene change. Button and hint checks read the nodes' visibility, and dialog checks look
 * for a direct child by its type name.
 */
#include "platform/FacebookPeerCommands.h"

#include "app/MainScene.h"
#include "engine/base/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "progress/StoreKeys.h"

namespace {

MainScene* runningTitle() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // The title must be the scene's first child; with another node in front the title counts as
    // not running.
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<MainScene*>(scene->getChildren().front());
}

bool has(MainScene* title, const char* type) {
    for (engine::Node* child : title->getChildren()) {
        if (std::string(child->getTypeName()) == type) return true;
    }
    return false;
}

bool shown(engine::Node* node) { return node && node->isVisible(); }

}  // namespace

bool runFacebookPeerCommand(const std::string& command, bool& handled) {
    handled = command.rfind("title_", 0) == 0;
    if (!handled) return false;
    MainScene* title = runningTitle();
    // Without a running title even an unknown "title_" command counts as handled and answers
    // false.
    if (!title) return false;
    if (command == "title_shown") return true;
    if (command == "title_press_login") {
        title->onFacebookLogin();
        return true;
    }
    if (command == "title_logged_in") return shown(title->logoutButton) && !shown(title->loginButton);
    if (command == "title_logged_out") return shown(title->loginButton) && !shown(title->logoutButton);
    if (command == "title_hints_shown") return shown(title->loginGlow) && shown(title->loginGift);
    if (command == "title_success_dialog") return has(title, "FaceBookLoginSuccess");
    if (command == "title_failed_dialog") return has(title, "FaceBookLoginFaild");
    // The default is true, so a store without this key means the first login is not yet spent.
    if (command == "title_first_login_spent")
        return !engine::KeyValueStore::getInstance().getBoolForKey(StoreKey::FacebookFirstLogin, true);
    handled = false;
    return false;
}
