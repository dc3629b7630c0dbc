/*
 * Turns the scene graph into JSON for scripts and finds nodes by the names along their parent
 * chain. describeTree writes the common fields of a node, lets the registered describers add
 * theirs, then recurses while depth lasts. findByNamePath splits the path once and walks the
 * visible part of the tree, comparing each node's chain of names from the bottom up. The describer
 * list is the one piece of shared state, filled through addNodeDescriber.
 */
#include "runner/NodeDescription.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace runner {

namespace {

// A static inside the function is built on first use, so describers registered by static
// initialisers in other source files find a ready list whatever order those files initialise in.
std::vector<NodeDescriber>& describers() {
    static std::vector<NodeDescriber> list;
    return list;
}

// A default Value is null, so NaN and infinity come out as null; JSON has no notation for them.
rapidjson::Value number(double value) {
    rapidjson::Value v;
    if (std::isfinite(value)) v.SetDouble(value);
    return v;
}

rapidjson::Value pair(double a, double b, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value v(rapidjson::kArrayType);
    v.PushBack(number(a), allocator);
    v.PushBack(number(b), allocator);
    return v;
}

// For "Panel_1/Button_4" the slash is at 7, giving "Panel_1" and start 8; the next search finds
// none, so the rest up to 16 is taken and start 17 ends the loop. Because the test is <=, an empty
// path gives one empty part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Compares from the last part upwards and fails if the parents run out first. The walk may climb
// past the root of the search, so names above it count too.
bool chainEndsWith(const engine::Node& node, const std::vector<std::string>& parts) {
    const engine::Node* current = &node;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!current || current->getName() != *part) return false;
        current = current->getParent();
    }
    return true;
}

void collect(engine::Node& node, const std::vector<std::string>& parts, std::vector<engine::Node*>& found) {
    // An invisible node hides its whole subtree from the player, so nothing
    // under it can be tapped.
    if (!node.isVisible()) return;
    // The search goes on below a match, so a node and its descendant can both be found.
    if (chainEndsWith(node, parts)) found.push_back(&node);
    for (engine::Node* child : node.getChildren()) collect(*child, parts, found);
}

}  // namespace

bool addNodeDescriber(NodeDescriber describer) {
    describers().push_back(std::move(describer));
    return true;
}

rapidjson::Value describeTree(const engine::Node& node, int depth, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value object(rapidjson::kObjectType);
    // Passing the allocator copies the text into the document, so the answer does not depend on
    // the node staying alive.
    object.AddMember("type", rapidjson::Value(node.getTypeName(), allocator), allocator);
    object.AddMember("name", rapidjson::Value(node.getName().c_str(), allocator), allocator);
    object.AddMember("tag", node.getTag(), allocator);
    object.AddMember("z", node.getLocalZOrder(), allocator);
    object.AddMember("position", pair(node.getPositionX(), node.getPositionY(), allocator), allocator);
    object.AddMember("scale", pair(node.getScaleX(), node.getScaleY(), allocator), allocator);
    object.AddMember("rotation", number(node.getRotation()), allocator);
    object.AddMember("opacity", static_cast<int>(node.getOpacity()), allocator);
    object.AddMember("visible", node.isVisible(), allocator);
    for (const NodeDescriber& describer : describers()) describer(node, object, allocator);

    const auto& children = node.getChildren();
    // Written even at depth 0, so a script can tell a node whose children were cut off from one
    // that has none.
    object.AddMember("childCount", static_cast<uint64_t>(children.size()), allocator);
    if (depth > 0) {
        rapidjson::Value list(rapidjson::kArrayType);
        for (const engine::Node* child : children) list.PushBack(describeTree(*child, depth - 1, allocator), allocator);
        object.AddMember("children", list, allocator);
    }
    return object;
}

engine::Node* topLayer(const engine::Scene& scene) {
    // This relies on getChildren() being in draw order; sceneClassName leans on the same order for
    // the bottom child.
    const auto& children = scene.getChildren();
    return children.empty() ? nullptr : children.back();
}

std::string sceneClassName(const engine::Scene& scene) {
    std::string own = scene.getTypeName();
    const auto& children = scene.getChildren();
    // The game's scenes are engine scenes (plain or with physics) holding the
    // game's host layer; that layer's class is the scene's name.
    bool engineScene = own == "Scene" || own == "PhysicsScene";
    if (engineScene && !children.empty()) return children.front()->getTypeName();
    return own;
}

std::vector<engine::Node*> findByNamePath(engine::Node& root, const std::string& path) {
    std::vector<engine::Node*> found;
    collect(root, splitPath(path), found);
    return found;
}

}  // namespace runner
