/*
 * Acts on the game and reads its screen for a playthrough. Actions become JSON request lines that
 * go through request() to the protocol, while lookups read the running scene's node tree directly.
 * uniquePath() joins the two: it turns a node found by looking into the name path a tap request
 * needs. The running scene is fetched anew for each lookup, so no node is remembered here.
 */
#include "runner/PlaythroughControls.h"

#include <cmath>
#include <ctime>

#include "engine/base/DeviceClock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "runner/NodeDescription.h"
#include "runner/Protocol.h"

namespace runner {

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The small addition lets 59.99999 floor to 60, while 59.9 still gives 59.
std::string formatTime(double seconds) {
    // Frames of 1/60 s land a hair below the whole second they make.
    std::time_t t = static_cast<std::time_t>(std::floor(seconds + 1e-4));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// A hidden child is skipped with its whole subtree. A match is still descended into, so nested
// matches are listed too, parents first.
void collectByPrefix(engine::Node& node, const std::string& prefix, std::vector<engine::Node*>& out) {
    for (engine::Node* child : node.getChildren()) {
        if (!child->isVisible()) continue;
        if (child->getName().rfind(prefix, 0) == 0) out.push_back(child);
        collectByPrefix(*child, prefix, out);
    }
}

}  // namespace

rapidjson::Document PlaythroughControls::request(const std::string& line) {
    rapidjson::Document answer;
    answer.Parse(answerLine(line, driver_).c_str());
    return answer;
}

// Grows the path upwards until it fits one node: if "Button_1" fits two, "Panel_1/Button_1" is
// tried next. An unnamed node on the way ends the search.
std::string PlaythroughControls::uniquePath(const engine::Node& node) {
    engine::Scene* running = scene();
    if (!running) return "";
    std::string path;
    for (const engine::Node* at = &node; at && at != running; at = at->getParent()) {
        if (at->getName().empty()) return "";
        path = path.empty() ? at->getName() : at->getName() + "/" + path;
        std::vector<engine::Node*> found = findByNamePath(*running, path);
        // The one match may be another node when this one is hidden, hence the identity check.
        if (found.size() == 1 && found.front() == &node) return path;
    }
    return "";
}

// On success `why` carries the tapped path, from which PlaythroughPlayer::tapNode() names the
// action.
bool PlaythroughControls::tap(const engine::Node& node, std::string& why) {
    std::string path = uniquePath(node);
    if (path.empty()) {
        why = "the control '" + node.getName() + "' has no name path of its own";
        return false;
    }
    rapidjson::Document answer = request("{\"op\":\"tap\",\"path\":" + jsonString(path) + "}");
    if (!answer.IsObject() || !answer["ok"].GetBool()) {
        why = "tap '" + path + "' refused: " +
              (answer.IsObject() && answer.HasMember("error") ? answer["error"].GetString() : "no answer");
        return false;
    }
    why = path;
    return true;
}

// The clock moves while the app is in the background, so the foreground event already finds the
// new time. Only whole seconds are sent: leaving at 10:00:00.4 for 60 s asks for 10:01:00.
void PlaythroughControls::awayFor(long seconds) {
    request(R"({"op":"app","event":"background"})");
    request("{\"op\":\"set_clock\",\"time\":\"" + formatTime(clockSeconds() + static_cast<double>(seconds)) + "\"}");
    request(R"({"op":"app","event":"foreground"})");
}

std::string PlaythroughControls::clockText() { return formatTime(clockSeconds()); }

double PlaythroughControls::clockSeconds() { return engine::DeviceClock::getInstance().nowSeconds(); }

engine::Scene* PlaythroughControls::scene() { return engine::Director::getInstance().getRunningScene(); }

std::string PlaythroughControls::sceneName() {
    engine::Scene* running = scene();
    return running ? sceneClassName(*running) : "";
}

std::vector<engine::Node*> PlaythroughControls::find(const std::string& path, engine::Node* root) {
    if (!root) root = scene();
    if (!root) return {};
    return findByNamePath(*root, path);
}

engine::Node* PlaythroughControls::findOne(const std::string& path, engine::Node* root) {
    std::vector<engine::Node*> found = find(path, root);
    return found.empty() ? nullptr : found.front();
}

std::vector<engine::Node*> PlaythroughControls::findByPrefix(engine::Node& root, const std::string& prefix) {
    std::vector<engine::Node*> out;
    collectByPrefix(root, prefix, out);
    return out;
}

}  // namespace runner
