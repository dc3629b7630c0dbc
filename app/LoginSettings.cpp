/*
 * Gathers the login address, account and password and refuses any set that is incomplete or whose
 * address may not carry a password. load reads the environment first, lets readFile fill only the
 * gaps, and checks the address last, so values from both sources meet the same rule. Failures put
 * one line in why, which is left untouched on success.
 */
#include "app/LoginSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The carriage return is trimmed too, so a file with Windows line ends gives the same values.
std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

/// Fills the values still empty from the file; false with why when the
/// file exists but may not be used.
bool readFile(const std::string& path, LoginSettings& settings, std::string& why) {
    struct stat info{};
    if (path.empty() || stat(path.c_str(), &info) != 0) return true;  // no file: nothing to add
    if (!S_ISREG(info.st_mode)) {
        why = "login settings " + path + " is not a regular file; ignored";
        return false;
    }
    // Any group or other permission bit refuses the file: mode 600 passes, 640 does not.
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        why = "login settings " + path + " can be read or changed by other users; ignored (chmod 600 it)";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        why = "login settings " + path + " cannot be read; ignored";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Split at the first equals sign, so a value may hold more of them: "password = a=b" gives
        // "a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        std::string* field = key == "url"        ? &settings.url
                             : key == "account"  ? &settings.account
                             : key == "password" ? &settings.password
                                                 : nullptr;
        // A value already set is kept, so the environment wins over the file, and the first
        // non-empty line wins over later ones with the same key.
        if (field && field->empty()) *field = value;
    }
    return true;
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 written as four numbers, not a name that starts with "127.".
    if (host.rfind("127.", 0) != 0 || host.find_first_not_of("0123456789.") != std::string::npos) return false;
    return std::count(host.begin(), host.end(), '.') == 3 && host.back() != '.' && host.find("..") == std::string::npos;
}

}  // namespace

std::string LoginSettings::filePath() {
    std::string base = fromEnvironment("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = fromEnvironment("HOME");
        if (home.empty()) return "";
        base = home + "/.config";
    }
    return base + "/bubble/login.conf";
}

bool LoginSettings::checkAddress(const std::string& url, std::string& why) {
    // Unsigned, because a signed char would make bytes above 0x7f negative and so count them as
    // control characters.
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) {
            why = "the login server address holds spaces or control characters";
            return false;
        }
    }
    const bool https = url.rfind("https://", 0) == 0;
    const bool http = url.rfind("http://", 0) == 0;
    if (!https && !http) {
        why = "the login server address must start with https://";
        return false;
    }
    const size_t hostStart = url.find("//") + 2;
    // When nothing follows the host, find_first_of gives npos and the oversized length makes
    // substr run to the end.
    std::string host = url.substr(hostStart, url.find_first_of("/?#", hostStart) - hostStart);
    // Anything up to the last @ is user information and not the host: "localhost@host" must be
    // judged as "host".
    if (size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    if (host.empty() || host[0] == ':') {
        why = "the login server address names no host";
        return false;
    }
    // A bracketed IPv6 host has colons of its own, so it is cut after the bracket: "[::1]:8080"
    // becomes "[::1]". Other hosts are cut at the first colon.
    if (host[0] == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    // The password goes in the body: over plain http it could be read on
    // the way, so plain http is for a server on this machine only.
    if (http && !isLoopbackHost(host)) {
        why = "the login server address must use https (plain http only to this machine)";
        return false;
    }
    return true;
}

std::optional<LoginSettings> LoginSettings::load(std::string& why) {
    LoginSettings settings;
    settings.url = fromEnvironment("BUBBLE_LOGIN_URL");
    settings.account = fromEnvironment("BUBBLE_LOGIN_ACCOUNT");
    settings.password = fromEnvironment("BUBBLE_LOGIN_PASSWORD");
    // With all three values in the environment the file is not even looked at, so its permissions
    // cannot make the load fail.
    const bool complete = !settings.url.empty() && !settings.account.empty() && !settings.password.empty();
    if (!complete && !readFile(filePath(), settings, why)) return std::nullopt;

    std::string missing;
    // The message names the variables that are empty and never shows a value.
    if (settings.url.empty()) missing += " BUBBLE_LOGIN_URL";
    if (settings.account.empty()) missing += " BUBBLE_LOGIN_ACCOUNT";
    if (settings.password.empty()) missing += " BUBBLE_LOGIN_PASSWORD";
    if (!missing.empty()) {
        why = "no login settings (missing:" + missing + "; set them or write them to " + filePath() + ")";
        return std::nullopt;
    }
    if (!checkAddress(settings.url, why)) return std::nullopt;
    return settings;
}
