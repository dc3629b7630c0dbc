#pragma once

#include <optional>
#include <string>

/// Where the title's login request goes and with which account. Each value
/// comes from the environment (BUBBLE_LOGIN_URL, BUBBLE_LOGIN_ACCOUNT,
/// BUBBLE_LOGIN_PASSWORD) or else from the settings file "login.conf" in
/// the game's config folder ($XDG_CONFIG_HOME/bubble, default
/// ~/.config/bubble), lines of "url = ...", "account = ...",
/// "password = ...". The file holds a password, so it is refused when
/// anyone but its owner may read or write it.
struct LoginSettings {
    std::string url;  // the server's base address: scheme, host, port
    std::string account;
    std::string password;

    /// The settings, or nullopt with why (one line, never the password).
    static std::optional<LoginSettings> load(std::string& why);
    /// The settings file's path ("" when neither XDG_CONFIG_HOME nor HOME
    /// is set).
    static std::string filePath();
    /// Whether the base address may carry the password: https anywhere,
    /// plain http only to this machine. False with why.
    static bool checkAddress(const std::string& url, std::string& why);
};
