/*
 * Builds node trees and timelines from layout JSON, keeping file texts and parsed timelines in one
 * shared cache. A path is resolved to a full path, its text is fetched or read, parseLayout()
 * checks it, and buildTree() walks the "root" object recursively. A ProjectNode sends the walk
 * into another file and may start that file's timeline. Node trees are parsed anew from the cached
 * text on each request, while timeline data is parsed once and shared.
 */
#include "engine/anim/LayoutReader.h"

#include <unordered_map>

#include <rapidjson/error/en.h>

#include "engine/anim/JsonFields.h"
#include "engine/anim/LayoutWidgets.h"
#include "engine/anim/Timeline.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Nested layouts (ProjectNode) deeper than this are taken for a cycle.
constexpr int kMaxNesting = 16;

// Both maps are keyed by the resolved full path, so different spellings that resolve to the same
// file share an entry.
struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const std::string>> texts;
    std::unordered_map<std::string, std::shared_ptr<const TimelineData>> timelines;
};

Cache& cache() {
    static Cache c;
    return c;
}

// `key` is an output: it receives the resolved path, which readTimelineData() uses for its own
// lookup. Failures are not cached, so a file that appears later is found on the next call. The
// shared pointer keeps the text alive for its holder even if clearCache() runs meanwhile.
std::shared_ptr<const std::string> readText(const std::string& path, std::string& key) {
    key = FileUtils::getInstance().fullPathForFilename(path);
    if (key.empty()) {
        logWarning("LayoutReader: no layout file \"%s\"", path.c_str());
        return nullptr;
    }
    auto& texts = cache().texts;
    auto it = texts.find(key);
    if (it != texts.end()) return it->second;
    auto text = FileUtils::readWholeFile(key);
    if (!text) {
        logWarning("LayoutReader: cannot read \"%s\"", path.c_str());
        return nullptr;
    }
    auto shared = std::make_shared<const std::string>(std::move(*text));
    texts.emplace(key, shared);
    return shared;
}

/// Parses and checks the top object; false (with a log line) when it is not
/// a layout.
bool parseLayout(const std::string& text, const std::string& name, rapidjson::Document& doc) {
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        logWarning("LayoutReader: \"%s\" is not valid JSON (%s at %zu)", name.c_str(),
            rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject() || json::getString(doc, "type") != "bubble.layout") {
        logWarning("LayoutReader: \"%s\" is not a layout file", name.c_str());
        return false;
    }
    const json::Value* root = json::member(doc, "root");
    if (!root || !root->IsObject()) {
        logWarning("LayoutReader: \"%s\" has no root node", name.c_str());
        return false;
    }
    return true;
}

// Types whose default anchor is the lower left corner (0, 0); others default to their centre. An
// "anchor" in the file overrides either.
bool anchoredAtOrigin(const std::string& type) {
    return type == "Node" || type == "Panel" || type == "ScrollView" || type == "ProjectNode" ||
           type == "Skeleton";
}

Node* buildTree(const json::Value& object, const std::string& file, int depth);

// The holder takes the placing node's own position, scale and other settings, while the nested
// root keeps those of its file. When the nested file is missing, broken or too deep, the empty
// holder is still returned, so the outer layout stays complete.
Node* buildProjectNode(const json::Value& object, const std::string& file, int depth) {
    Node* holder = Node::create();
    std::string nested = json::getString(object, "file");
    if (nested.empty()) return holder;
    // Depth counts files, not tree levels: the outer file is 0 and each nested one adds 1. A
    // layout that contains itself thus stops after depth 16 instead of recursing until the stack
    // runs out.
    if (depth >= kMaxNesting) {
        logWarning("LayoutReader: \"%s\" nests layouts too deeply at \"%s\"", file.c_str(), nested.c_str());
        return holder;
    }
    std::string key;
    auto text = readText(nested, key);
    rapidjson::Document doc;
    if (!text || !parseLayout(*text, nested, doc)) return holder;
    Node* root = buildTree(doc["root"], nested, depth + 1);
    if (!root) return holder;
    // addChild() is given the z that buildTree() stored on the root, so the nested file's own
    // order is kept.
    holder->addChild(root, root->getLocalZOrder());
    if (json::getBool(object, "autoPlay", true)) {
        Timeline* timeline = LayoutReader::createTimeline(nested);
        // A file without keys has nothing to play; do not tick it every frame.
        if (timeline && !timeline->getData().tracks.empty()) {
            // The timeline runs on the nested root, not on the holder, because its tracks belong
            // to the nodes of that file.
            root->runAction(timeline);
            timeline->gotoFrameAndPlay(0, json::getBool(object, "loop", true));
        }
    }
    return holder;
}

// Sets every listed property, with a default where the file is silent, so a value the widget got
// at creation does not survive unless it is read back, as the content size is below.
void applyCommon(Node& node, const json::Value& object, const std::string& type) {
    node.setName(json::getString(object, "name"));
    node.setTag(json::getInt(object, "tag", -1));
    node.setCascadeOpacityEnabled(json::getBool(object, "cascadeOpacity", true));
    node.setCascadeColorEnabled(json::getBool(object, "cascadeColor", true));
    // Types that compute their own size are left alone; a "size" in the file has no effect on them
    // here.
    if (!layout::sizesItself(type)) {
        Vec2 size = json::getPair(object, "size", Vec2(node.getContentSize().width, node.getContentSize().height));
        node.setContentSize(Size(size.x, size.y));
    }
    Vec2 defaultAnchor = anchoredAtOrigin(type) ? Vec2(0, 0) : Vec2(0.5f, 0.5f);
    node.setAnchorPoint(json::getPair(object, "anchor", defaultAnchor));
    node.setPosition(json::getPair(object, "position", Vec2(0, 0)));
    Vec2 scale = json::getPair(object, "scale", Vec2(1, 1), true);
    node.setScaleX(scale.x);
    node.setScaleY(scale.y);
    node.setRotation(json::getFloat(object, "rotation", 0));
    node.setColor(json::getColor3(object, "color", Color3B::WHITE));
    node.setOpacity(json::clampByte(json::getFloat(object, "opacity", 255)));
    node.setVisible(json::getBool(object, "visible", true));
}

// Returns nullptr only for a value that is not an object; an unknown or failed type becomes a
// plain node so that its children still appear. The common fields go on before finishWidget(), and
// children come last, in file order with their own z.
Node* buildTree(const json::Value& object, const std::string& file, int depth) {
    if (!object.IsObject()) return nullptr;
    std::string type = json::getString(object, "type", "Node");
    Node* node = nullptr;
    if (type == "ProjectNode") {
        node = buildProjectNode(object, file, depth);
    } else if (type != "Node") {
        node = layout::createWidget(type, object);
        if (!node) logWarning("LayoutReader: \"%s\": node type \"%s\" unknown or not built, read as Node", file.c_str(), type.c_str());
    }
    if (!node) node = Node::create();
    applyCommon(*node, object, type);
    layout::finishWidget(*node, type, object);

    if (const json::Value* children = json::member(object, "children"); children && children->IsArray()) {
        // Children may belong in an inner node rather than in the widget itself, so they are added
        // to whatever childContainer() names.
        Node& container = layout::childContainer(*node);
        for (const json::Value& childObject : children->GetArray()) {
            if (Node* child = buildTree(childObject, file, depth)) {
                container.addChild(child, json::getInt(childObject, "z", 0));
            }
        }
    }
    // The parent adds us with our z; keep it on the node too for the root.
    node->setLocalZOrder(json::getInt(object, "z", 0));
    return node;
}

}  // namespace

// Implemented in LayoutTimelineReader.cpp.
std::shared_ptr<const TimelineData> parseTimelineData(const rapidjson::Value* timeline, const std::string& name);

Node* LayoutReader::createNodeFromString(const std::string& text, const std::string& name) {
    rapidjson::Document doc;
    if (!parseLayout(text, name, doc)) return nullptr;
    // The unchecked access to "root" relies on parseLayout(), which has already made sure that it
    // is there and is an object.
    return buildTree(doc["root"], name, 0);
}

Node* LayoutReader::createNode(const std::string& path) {
    std::string key;
    auto text = readText(path, key);
    return text ? createNodeFromString(*text, path) : nullptr;
}

// Text given directly has no path to serve as a key, so this route bypasses the cache and parses
// each time.
Timeline* LayoutReader::createTimelineFromString(const std::string& text, const std::string& name) {
    rapidjson::Document doc;
    if (!parseLayout(text, name, doc)) return nullptr;
    return Timeline::create(parseTimelineData(json::member(doc, "timeline"), name));
}

std::shared_ptr<const TimelineData> LayoutReader::readTimelineData(const std::string& path) {
    std::string key;
    auto text = readText(path, key);
    if (!text) return nullptr;
    auto& timelines = cache().timelines;
    // A hit returns the same data object to every caller, and the JSON is not parsed again. Text
    // that fails parseLayout() is never stored here, so the failure is logged on each call.
    if (auto it = timelines.find(key); it != timelines.end()) return it->second;
    rapidjson::Document doc;
    if (!parseLayout(*text, path, doc)) return nullptr;
    auto data = parseTimelineData(json::member(doc, "timeline"), path);
    timelines.emplace(key, data);
    return data;
}

Timeline* LayoutReader::createTimeline(const std::string& path) {
    return Timeline::create(readTimelineData(path));
}

// Dropping the entries does not invalidate timeline data already handed out, because holders share
// ownership of it.
void LayoutReader::clearCache() {
    cache().texts.clear();
    cache().timelines.clear();
}

}  // namespace engine
