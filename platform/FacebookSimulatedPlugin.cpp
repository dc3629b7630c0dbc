/*
 * Plays the Java plug-in's part: a call is matched against a small method table, and in desktop
 * mode a login or logout schedules its answer on the Director's scheduler. That answer updates one
 * login flag shared by the whole process and then goes to FacebookMgr. In the other mode the flag
 * changes only when answer() or reset() is called from outside.
 */
#include "platform/FacebookSimulatedPlugin.h"

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "platform/FacebookInterface.h"
#include "platform/FacebookMgr.h"

namespace {

bool g_loggedIn = false;

struct KnownMethod {
    const char* name;
    const char* signature;
};

constexpr KnownMethod kPluginMethods[] = {
    {"login", "(ILjava/lang/String;)V"},
    {"logout", "(I)V"},
    {"isLogin", "()Z"},
};

// The timer keeps only the pointer, so text must outlive the delay; the callers pass a literal or
// null.
void answerLater(float delay, int event, const char* text) {
    // Like the plug-in's posted call-backs: on the main thread from a later
    // frame, never from inside the call that asked.
    static uint64_t answers = 0;
    const std::string key = "FacebookSimulatedPlugin.answer." + std::to_string(++answers);
    engine::Director::getInstance().getScheduler().schedule(
        nullptr, nullptr, [event, text](float) { FacebookSimulatedPlugin::answer(event, text); }, 0.0f, 0, delay, key);
}

}  // namespace

bool FacebookSimulatedPlugin::onStaticCall(bool desktop, const engine::JavaCall& call, bool& result) {
    result = false;
    bool known = false;
    // Name and signature must both match, as in a JNI lookup: "login" with "(I)V" is unknown.
    for (const KnownMethod& m : kPluginMethods) known |= call.methodName == m.name && call.signature == m.signature;
    if (!known) return false;
    if (call.methodName == "isLogin") {
        result = g_loggedIn;
    } else if (desktop && call.methodName == "login") {
        answerLater(kLoginSeconds, FacebookInterface::kEventLogin, "success");
    } else if (desktop && call.methodName == "logout") {
        answerLater(0.0f, FacebookInterface::kEventLogout, nullptr);
    }
    return true;
}

void FacebookSimulatedPlugin::answer(int event, const char* text) {
    // The flag is set before FacebookMgr hears of the answer, so a handler that asks isLogin gets
    // the new state. A login answer with another text leaves the flag alone.
    if (event == FacebookInterface::kEventLogin && text && std::string(text) == "success") g_loggedIn = true;
    if (event == FacebookInterface::kEventLogout) g_loggedIn = false;
    // What the callback entry does once the Java string is converted.
    FacebookMgr::GetInstance()->OnGetResponse(event, text);
}

bool FacebookSimulatedPlugin::isLoggedIn() { return g_loggedIn; }

void FacebookSimulatedPlugin::reset() { g_loggedIn = false; }
