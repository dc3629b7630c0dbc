/*
 * Turns content names into nodes, checking that the file or cached data exists before building and
 * falling back to an empty node with a warning when it does not. Sprites and bitmap labels carry
 * their name as user data, while placeholders keep it in a field, and contentName reads it back
 * from either. The control functions take plain nodes and cast them to the kind they need, so a
 * placeholder or a null node simply does nothing. Callers can therefore build and animate without
 * asking whether the content loaded.
 */
#include "cells/CellArt.h"

#include <memory>
#include <unordered_set>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Timeline.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayerColor.h"
#include "engine/ui/Sprite.h"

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
        // Centred so that a placeholder is positioned, turned and scaled about its middle, as a
        // sprite would be.
        node->setAnchorPoint({0.5f, 0.5f});
        // From here the node lives only as long as something retains it, so the caller must add it
        // to a parent or retain it in the same frame.
        node->autorelease();
        return node;
    }
    // The requested name, which contentName returns.
    std::string content_;
    std::string kind_;
};

ContentPlaceholder* placeholder(const char* kind, const std::string& name) {
    return ContentPlaceholder::create(kind, name);
}

}  // namespace

namespace {

/// Names of content pictures, interned for the life of the process: a
/// picture made here points at its name through its user data.
const std::string* internName(const std::string& name) {
    // A node-based set keeps its elements at fixed addresses even when it rehashes, so pointers
    // handed out earlier stay valid as names are added. Nothing may be erased from it.
    static std::unordered_set<std::string> names;
    return &*names.insert(name).first;
}

/// One log line per missing picture, not one per cell that shows it.
void reportMissing(const std::string& what, const std::string& name) {
    // Keyed by name alone, so a name missing both as a sprite frame and as a picture is logged
    // once, with whichever kind was asked for first.
    static std::unordered_set<std::string> reported;
    if (reported.insert(name).second) engine::logWarning("content: %s \"%s\" is missing; drawn empty", what.c_str(), name.c_str());
}

engine::Sprite* named(engine::Sprite* sprite, const std::string& name) {
    // User data is an untyped mutable pointer, hence the cast. The string is a key of the set and
    // must never be changed through it.
    sprite->setUserData(const_cast<std::string*>(internName(name)));
    return sprite;
}

}  // namespace

// A missing frame still yields a real Sprite, not a placeholder, so setSpriteFrame can give it a
// picture later.
engine::Node* frameSprite(const std::string& frameName) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName))
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame)) return named(sprite, frameName);
    reportMissing("sprite frame", frameName);
    return named(engine::Sprite::create(), frameName);
}

// The same fallback as for frames: an empty Sprite that carries the path it was asked for.
engine::Node* fileSprite(const std::string& path) {
    if (engine::FileUtils::getInstance().isFileExist(path))
        if (engine::Sprite* sprite = engine::Sprite::create(path)) return named(sprite, path);
    reportMissing("picture", path);
    return named(engine::Sprite::create(), path);
}

engine::Node* particle(const std::string& plist) {
    if (engine::FileUtils::getInstance().isFileExist(plist))
        if (engine::ParticleSystem* p = engine::ParticleSystem::create(plist)) return p;
    reportMissing("particle system", plist);
    return placeholder("particle", plist);
}
// Only the json file is checked beforehand; any other failure shows as a null from the loader and
// ends in the same placeholder.
engine::Node* skeleton(const std::string& json, const std::string& atlas, float scale) {
    if (engine::FileUtils::getInstance().isFileExist(json))
        if (auto* s = engine::SkeletonAnimation::createWithJsonFile(json, atlas, scale)) return s;
    reportMissing("skeleton", json);
    engine::Node* node = placeholder("skeleton", json);
    // The loader takes the scale as an argument, while the placeholder has it set on the node.
    node->setScale(scale);
    return node;
}
// Looks in the armature cache, not on disk, so the armature's data must have been loaded before
// this is called.
engine::Node* armature(const std::string& name) {
    if (engine::ArmatureCache::getInstance().getArmatureData(name))
        if (engine::Armature* a = engine::Armature::create(name)) return a;
    reportMissing("armature", name);
    return placeholder("armature", name);
}
// The name kept for a label is its font, not its text; use labelText for the text.
engine::Node* bitmapLabel(const std::string& text, const std::string& font) {
    engine::Label* label = engine::Label::createWithBMFont(font, text);
    label->setUserData(const_cast<std::string*>(internName(font)));
    return label;
}
engine::Node* colourLayer(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return engine::LayerColor::create(engine::Color4B(r, g, b, a));
}

// Starts with an empty stencil, so setClipRect has to follow before the clip has a rectangle to
// show its children through.
engine::Node* clippingNode() { return engine::ClippingNode::create(engine::DrawNode::create()); }
void setClipRect(engine::Node* clip, float x0, float y0, float x1, float y1) {
    auto* clipping = dynamic_cast<engine::ClippingNode*>(clip);
    if (!clipping) return;
    // A fresh stencil each time: the clip keeps whatever it was last given.
    engine::DrawNode* stencil = engine::DrawNode::create();
    // The corners are in the clipping node's own space. The stencil serves only as a shape, so its
    // colour is never seen.
    stencil->drawSolidRect({x0, y0}, {x1, y1}, engine::Color4F(1, 1, 1, 1));
    clipping->setStencil(stencil);
}

// Goes through the texture cache, so a later sprite made from the same path can reuse the texture
// without a load in the middle of play.
void preloadTexture(const std::string& path) {
    if (engine::FileUtils::getInstance().isFileExist(path)) engine::TextureCache::getInstance().addImage(path);
    else reportMissing("picture", path);
}

engine::Scene* physicsScene(float gx, float gy) { return engine::PhysicsScene::createWithGravity({gx, gy}); }
engine::Node* layout(const std::string& csb) {
    if (engine::FileUtils::getInstance().isFileExist(csb))
        if (engine::Node* node = engine::LayoutReader::createNode(csb)) return node;
    reportMissing("layout", csb);
    return placeholder("layout", csb);
}
void playLayoutFrames(engine::Node* node, const std::string& csb, int from, int to, bool loop) {
    // A placeholder has none of the layout's children for a timeline to move, so it is left alone.
    if (!node || dynamic_cast<ContentPlaceholder*>(node)) return;
    // Each call makes and runs a new timeline, so the csb must be the one the node tree was built
    // from.
    if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(csb)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(from, to, loop);
    }
}
// Replaces what the track is playing, whereas queueSkeleton appends after it.
void playSkeleton(engine::Node* node, int track, const std::string& animation, bool loop) {
    if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(node)) s->setAnimation(track, animation, loop);
}
void queueSkeleton(engine::Node* node, int track, const std::string& animation, bool loop, float delay) {
    if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(node)) s->addAnimation(track, animation, loop, delay);
}
void mixSkeleton(engine::Node* node, const std::string& from, const std::string& to, float duration) {
    if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(node)) s->setMix(from, to, duration);
}
void setSkeletonTimeScale(engine::Node* node, float scale) {
    if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(node)) s->setTimeScale(scale);
}
void playArmature(engine::Node* node, int movement) {
    if (auto* a = dynamic_cast<engine::Armature*>(node)) a->getAnimation().playWithIndex(movement);
}
void restartParticle(engine::Node* node) {
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(node)) p->resetSystem();
}
// Either of two armature callbacks may arrive first, and whichever does runs the work; the other
// finds the flag set. On false nothing was registered, so the caller must do the work itself.
bool onceAtFrameEvent(engine::Node* node, const std::string& event, std::function<void()> callback) {
    auto* a = dynamic_cast<engine::Armature*>(node);
    if (!a) return false;
    // Both handlers hold copies of the same closure, so the flag lives on the heap and is shared;
    // a plain captured bool would be separate in each copy and the work could run twice.
    auto fired = std::make_shared<bool>(false);
    auto fire = [fired, callback] {
        // The flag is set before the work runs, so work that restarts the armature cannot trigger
        // itself again.
        if (*fired) return;
        *fired = true;
        callback();
    };
    a->getAnimation().setFrameEventCallback([event, fire](engine::Armature&, const std::string& name, int) {
        if (name == event) fire();
    });
    a->getAnimation().setMovementEventCallback(
        [fire](engine::Armature&, engine::ArmatureAnimation::MovementEventType type, const std::string&) {
            // The start of a movement is no end, so it must not count; the other movement events
            // do.
            if (type != engine::ArmatureAnimation::MovementEventType::START) fire();
        });
    return true;
}

void setLabelText(engine::Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<engine::Label*>(label)) l->setString(text);
}
std::string labelText(const engine::Node* label) {
    if (auto* l = dynamic_cast<const engine::Label*>(label)) return l->getString();
    return "";
}
// If the frame is missing, the old picture stays on screen, yet the stored name becomes the
// requested one, so contentName reports what was asked for.
void setSpriteFrame(engine::Node* sprite, const std::string& frameName) {
    auto* s = dynamic_cast<engine::Sprite*>(sprite);
    if (!s) return;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName))
        s->setSpriteFrame(frame);
    else
        reportMissing("sprite frame", frameName);
    s->setUserData(const_cast<std::string*>(internName(frameName)));
}

std::string contentName(const engine::Node* node) {
    if (auto* p = dynamic_cast<const ContentPlaceholder*>(node)) return p->content_;
    if (auto* a = dynamic_cast<const engine::Armature*>(node)) return a->getArmatureName();
    // Relies on each sprite or label with user data having a std::string behind it. Storing any
    // other pointer there would make this read invalid memory.
    if ((dynamic_cast<const engine::Sprite*>(node) || dynamic_cast<const engine::Label*>(node)) && node->getUserData())
        return *static_cast<const std::string*>(node->getUserData());
    return "";
}

}  // namespace CellArt
