#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "runner/HeadlessDriver.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace runner {

/// What a playthrough may do to the game: the protocol's own requests
/// (tap, app, set_clock, sdk_calls), answered by the same handlers a script
/// reaches, and frames of the virtual clock. It also looks at the screen:
/// the running scene and the visible nodes by name, as a player reads it.
class PlaythroughControls {
public:
    explicit PlaythroughControls(HeadlessDriver& driver) : driver_(driver) {}

    /// One request line through the protocol's table; the parsed answer.
    rapidjson::Document request(const std::string& line);

    /// Taps a visible node through the "tap" request, under the shortest
    /// name path that names it alone. False with a reason when the node has
    /// no such path or the request was refused.
    bool tap(const engine::Node& node, std::string& why);
    /// The shortest suffix of the node's chain of names that names it
    /// alone in the running scene; "" when there is none.
    static std::string uniquePath(const engine::Node& node);

    /// The player leaves the app for this long and comes back: background,
    /// the device clock moved on, foreground.
    void awayFor(long seconds);
    /// The device clock's local time, "YYYY-MM-DDTHH:MM:SS".
    static std::string clockText();
    /// Seconds of the device clock.
    static double clockSeconds();

    /// Runs frames for this many virtual seconds.
    void advance(double seconds) { driver_.advance(seconds); }
    double playSeconds() const { return driver_.totalTime(); }
    HeadlessDriver& driver() { return driver_; }

    /// The running scene (nullptr while there is none) and its class name.
    static engine::Scene* scene();
    static std::string sceneName();
    /// Visible nodes under root (the running scene when null) whose chain
    /// of names ends with path.
    static std::vector<engine::Node*> find(const std::string& path, engine::Node* root = nullptr);
    /// The first such node, or nullptr.
    static engine::Node* findOne(const std::string& path, engine::Node* root = nullptr);
    /// Visible descendants whose own name begins with prefix.
    static std::vector<engine::Node*> findByPrefix(engine::Node& root, const std::string& prefix);

private:
    HeadlessDriver& driver_;
};

}  // namespace runner
