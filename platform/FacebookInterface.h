#pragma once

/// Thin static calls into the app's Java-side social-network plug-in. A
/// method the Java side lacks skips the call; isLogin() then reports false.
class FacebookInterface {
public:
    static constexpr const char* kClassName = "org/Plugin/Facebook/FacebookPlugin";
    /// Event codes between the plug-in and the game.
    static constexpr int kEventLogin = 0;
    static constexpr int kEventLogout = 2;

    /// Starts a login; the answer comes later through the callback entry
    /// (event 0). text may be null.
    static void login(int event, const char* text);
    /// Starts a logout (event 2).
    static void logout();
    /// Whether a user is logged in now.
    static bool isLogin();
};
