// Requests that deliver input: touches, taps on named nodes, the back key.
#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "runner/NodeDescription.h"
#include "runner/Protocol.h"

namespace runner {

namespace {

// Taps use a finger of their own, so a tap never ends a touch that a script
// began with "touch" and has not ended yet.
constexpr int kTapTouchId = 99;

// Every string except the three tested here becomes Cancelled, so a phase name added to the list
// in handleTouch needs its own line here too.
engine::TouchPhase parsePhase(const std::string& phase) {
    if (phase == "began") return engine::TouchPhase::Began;
    if (phase == "moved") return engine::TouchPhase::Moved;
    if (phase == "ended") return engine::TouchPhase::Ended;
    return engine::TouchPhase::Cancelled;
}

// The id defaults to 0, so a script that uses one finger can leave it out; several fingers need
// distinct ids.
void handleTouch(const Request& request, Answer& answer, DriverControl&) {
    std::string phase = request.getChoice("phase", {"began", "moved", "ended", "cancelled"});
    engine::Vec2 location(static_cast<float>(request.getNumber("x")), static_cast<float>(request.getNumber("y")));
    int id = request.optInt32("id").value_or(0);
    bool taken = engine::Director::getInstance().getEventDispatcher().dispatchTouch(parsePhase(phase), id, location);
    if (phase == "began") answer.set("taken", taken);
}

void handleKey(const Request& request, Answer&, DriverControl&) {
    // The result is dropped because the list holds a single key; the call is there to check the
    // field.
    request.getChoice("key", {"back"});
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    events.dispatchKey(engine::KeyCode::BACK, true);
    events.dispatchKey(engine::KeyCode::BACK, false);
}

void handleTap(const Request& request, Answer& answer, DriverControl&) {
    std::string path = request.getString("path");
    // Each of these shapes would make splitPath yield an empty part, which matches only a node
    // with an empty name: "/Button_4" would ask for a Button_4 under an unnamed parent.
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos) {
        throw RequestError("field 'path' must be names joined by '/', such as \"Panel_1/Button_4\"");
    }
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) throw RequestError("there is no running scene");
    auto found = findByNamePath(*scene, path);
    if (found.empty()) throw RequestError("no visible node ends with the path '" + path + "'");
    // An ambiguous path is refused rather than resolved to the first match. With a Button_4 under
    // both Panel_1 and Panel_2, "Button_4" fails and "Panel_1/Button_4" works.
    if (found.size() > 1) {
        throw RequestError(std::to_string(found.size()) + " visible nodes end with the path '" + path +
                           "'; give more of the path");
    }
    const engine::Node& node = *found.front();
    // The middle is taken in the node's own coordinates, so a 200 by 80 button gives (100, 40)
    // before the conversion to the screen.
    const engine::Size& size = node.getContentSize();
    // Through the camera that draws the node, so a tilted map button is
    // touched where it shows.
    engine::Vec2 centre = engine::Widget::nodeToScreen(node, engine::Vec2(size.width / 2, size.height / 2));

    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    // The end follows whether or not the beginning was taken, so finger 99 is not left down for
    // the next tap. The answer reports only what the beginning returned.
    bool taken = events.dispatchTouch(engine::TouchPhase::Began, kTapTouchId, centre);
    events.dispatchTouch(engine::TouchPhase::Ended, kTapTouchId, centre);
    answer.set("taken", taken);
    answer.set("x", static_cast<double>(centre.x));
    answer.set("y", static_cast<double>(centre.y));
}

// The constant exists so that the three calls run during static initialisation. They are chained
// with &&, so a false result would leave the later requests unregistered.
const bool registered = registerRequest("touch", handleTouch) &&
                        registerRequest("key", handleKey) &&
                        registerRequest("tap", handleTap);

}  // namespace

}  // namespace runner
