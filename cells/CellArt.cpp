#include "cells/CellArt.h"

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace CellArt {

namespace {

/// Stands in for content this build cannot draw yet or cannot find: an empty
/// node that remembers what it stands for.
class ContentPlaceholder : public engine::Node {
public:
    ENGINE_NODE_TYPE(ContentPlaceholder)
    static ContentPlaceholder* create(const std::string& kind, const std::string& name) {
        auto* node = new ContentPlaceholder();
        node->content_ = name;
        node->kind_ = kind;
        node->setAnchorPoint({0.5f, 0.5f});
        node->autorelease();
        return node;
    }
    std::string content_;
    std::string kind_;
    std::string text_;
};

ContentPlaceholder* placeholder(const char* kind, const std::string& name) {
    return ContentPlaceholder::create(kind, name);
}

}  // namespace

engine::Node* frameSprite(const std::string& frameName) { return placeholder("frame", frameName); }
engine::Node* fileSprite(const std::string& path) { return placeholder("file", path); }
engine::Node* particle(const std::string& plist) { return placeholder("particle", plist); }
engine::Node* skeleton(const std::string& json, const std::string& atlas, float scale) {
    engine::Node* node = placeholder("skeleton", json);
    node->setScale(scale);
    return node;
}
engine::Node* armature(const std::string& name) { return placeholder("armature", name); }
engine::Node* bitmapLabel(const std::string& text, const std::string& font) {
    ContentPlaceholder* node = placeholder("label", font);
    node->text_ = text;
    return node;
}
engine::Node* colourLayer(unsigned char, unsigned char, unsigned char, unsigned char a) {
    engine::Node* node = placeholder("colour", "");
    node->setOpacity(a);
    return node;
}

engine::Node* clippingNode() { return placeholder("clip", ""); }
void setClipRect(engine::Node*, float, float, float, float) {}

engine::Scene* physicsScene(float, float) { return engine::Scene::create(); }
void preloadTexture(const std::string&) {}
engine::Node* layout(const std::string& csb) { return placeholder("layout", csb); }
void playLayoutFrames(engine::Node*, int, int, bool) {}

void playSkeleton(engine::Node*, int, const std::string&, bool) {}
void queueSkeleton(engine::Node*, int, const std::string&, bool, float) {}
void mixSkeleton(engine::Node*, const std::string&, const std::string&, float) {}
void setSkeletonTimeScale(engine::Node*, float) {}
void playArmature(engine::Node*, int) {}
void restartParticle(engine::Node*) {}

void setLabelText(engine::Node* label, const std::string& text) {
    if (auto* p = dynamic_cast<ContentPlaceholder*>(label)) p->text_ = text;
}
std::string labelText(const engine::Node* label) {
    if (auto* p = dynamic_cast<const ContentPlaceholder*>(label)) return p->text_;
    return "";
}
void setSpriteFrame(engine::Node* sprite, const std::string& frameName) {
    if (auto* p = dynamic_cast<ContentPlaceholder*>(sprite)) p->content_ = frameName;
}

std::string contentName(const engine::Node* node) {
    if (auto* p = dynamic_cast<const ContentPlaceholder*>(node)) return p->content_;
    return node ? node->getName() : "";
}

}  // namespace CellArt
