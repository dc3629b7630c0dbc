#pragma once

#include "engine/jni/JavaBridge.h"

/// The social-network plug-in when there is no Java VM. It knows the
/// plug-in's three methods by name and signature and keeps the login state
/// as the real one would.
///  - Silent (the headless driver, tests): a login or logout waits for an
///    answer given through answer() (the driver's sdk_answer).
///  - Desktop: a login succeeds after a second, a logout on the next frame.
class FacebookSimulatedPlugin {
public:
    /// Answers a call to the plug-in's class; false for a method it lacks.
    static bool onStaticCall(bool desktop, const engine::JavaCall& call, bool& result);
    /// Sends an answer as the plug-in would: event 0 with "success" logs in,
    /// event 2 logs out; then the game's callback entry runs. text may be
    /// null.
    static void answer(int event, const char* text);
    static bool isLoggedIn();
    /// Logged out, nothing pending (tests).
    static void reset();

    static constexpr float kLoginSeconds = 1.0f;
};
