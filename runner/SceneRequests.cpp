// Requests that look at the running scene: its class and top layer, the node
// tree, and screenshots of the frame.
#include <cstdio>
#include <string>

#include "engine/render/RenderBackends.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "runner/NodeDescription.h"
#include "runner/OutputPath.h"
#include "runner/Protocol.h"

namespace runner {

namespace {

engine::Scene& runningScene() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) throw RequestError("there is no running scene");
    return *scene;
}

void handleScene(const Request&, Answer& answer, DriverControl&) {
    engine::Scene& scene = runningScene();
    answer.set("scene", sceneClassName(scene));
    rapidjson::Value children(rapidjson::kArrayType);
    if (engine::Node* layer = topLayer(scene)) {
        for (const engine::Node* child : layer->getChildren()) {
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("tag", child->getTag(), answer.allocator());
            entry.AddMember("z", child->getLocalZOrder(), answer.allocator());
            entry.AddMember("type", answer.string(child->getTypeName()), answer.allocator());
            entry.AddMember("name", answer.string(child->getName()), answer.allocator());
            children.PushBack(entry, answer.allocator());
        }
    }
    answer.set("children", std::move(children));
}

// Deep enough for any tree the game builds; the limit only keeps a missing
// depth from meaning "without end".
constexpr int kDefaultTreeDepth = 64;

void handleTree(const Request& request, Answer& answer, DriverControl&) {
    int depth = request.optInt32("depth").value_or(kDefaultTreeDepth);
    if (depth < 0) throw RequestError("field 'depth' must be 0 or more");
    answer.set("tree", describeTree(runningScene(), depth, answer.allocator()));
}

void handleScreenshot(const Request& request, Answer&, DriverControl& driver) {
    std::string path = request.getString("path");
    if (path.empty()) throw RequestError("field 'path' must name a file");
    if (driver.renderer().isNull()) {
        throw RequestError("screenshots need the GL renderer: start the driver with --render gl");
    }
    std::string error;
    if (!checkOutputPath(path, ".png", false, error)) throw RequestError(error);
    // Written beside and renamed into place: never half a picture, and a
    // link at the path is replaced rather than written through.
    std::string temporary = temporaryBeside(path);
    if (!engine::saveScreenshot(driver.renderer(), temporary, error)) {
        std::remove(temporary.c_str());
        throw RequestError(error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw RequestError("cannot write '" + path + "'");
    }
}

const bool registered = registerRequest("scene", handleScene) &&
                        registerRequest("tree", handleTree) &&
                        registerRequest("screenshot", handleScreenshot);

}  // namespace

}  // namespace runner
