#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace runner {

/// Adds fields of its own to a node's description in the "tree" answer, for
/// node types the driver does not know (a label adds "text"). Describers of
/// later features register at static initialisation, like requests:
///   static const bool registered = runner::addNodeDescriber(describeLabel);
using NodeDescriber = std::function<void(const engine::Node&, rapidjson::Value& object,
                                         rapidjson::Document::AllocatorType&)>;
bool addNodeDescriber(NodeDescriber describer);

/// One node and its subtree down to depth more levels (0: the node alone):
/// type, name, tag, z, position, scale, rotation, opacity, visible, what the
/// describers add, childCount, and children when depth allows.
rapidjson::Value describeTree(const engine::Node& node, int depth, rapidjson::Document::AllocatorType& allocator);

/// The scene's top layer: its last child in draw order (highest z-order, the
/// last added among equals); nullptr for a scene without children.
engine::Node* topLayer(const engine::Scene& scene);

/// The class name reported for a running scene. A scene made by a game
/// class's createScene() is a plain Scene around one layer of that class, so
/// a plain Scene reports the type of its bottom child (its first child in draw
/// order); a Scene with no children, or a scene type of its own, reports its
/// own type.
std::string sceneClassName(const engine::Scene& scene);

/// Visible nodes under root whose chain of names ends with the parts of path
/// ("Panel_1/Button_4": a node named "Button_4" whose parent is named
/// "Panel_1"), in draw order.
std::vector<engine::Node*> findByNamePath(engine::Node& root, const std::string& path);

}  // namespace runner
