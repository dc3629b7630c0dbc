/*
 * Helpers that let a dialog work on a layout with missing parts: lookups give nullptr, and the
 * setters and after skip a null node, so callers need few checks of their own. loadLayout supplies
 * the tree that child and button search, and after hangs delayed work on a node's actions.
 */
#include "level_ui/DialogParts.h"

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "progress/StoreKeys.h"

namespace DialogParts {

void playSound(const char* path) {
    if (engine::KeyValueStore::getInstance().getBoolForKey(StoreKey::soundOn, true))
        engine::AudioEngine::getInstance().playEffect(path);
}

void LoadedLayout::play(int from, int to, bool loop) const {
    if (timeline) timeline->gotoFrameAndPlay(from, to, loop);
}

LoadedLayout loadLayout(const std::string& path) {
    LoadedLayout loaded;
    loaded.layout = engine::LayoutReader::createNode(path);
    if (!loaded.layout) {
        engine::log("dialog: no layout %s", path.c_str());
        return loaded;
    }
    loaded.timeline = engine::LayoutReader::createTimeline(path);
    // The timeline is itself an action: it advances only while a node runs it, so play would show
    // no movement without this.
    if (loaded.timeline) loaded.layout->runAction(loaded.timeline);
    return loaded;
}

engine::Node* child(engine::Node* parent, const char* name) { return parent ? parent->getChildByName(name) : nullptr; }

engine::Button* button(engine::Node* parent, const char* name) {
    // The cast turns both a missing child and one of another kind into nullptr.
    return dynamic_cast<engine::Button*>(child(parent, name));
}

void setPicture(engine::Node* sprite, const std::string& file) {
    if (auto* picture = dynamic_cast<engine::Sprite*>(sprite)) picture->setTexture(file);
}

void setTouchable(engine::Button* b, bool touchable) {
    if (b) b->setTouchEnabled(touchable);
}

void setText(engine::Node* label, const std::string& value) {
    // Layout files can hold either kind of text node, so both are tried; another kind is left
    // alone.
    if (auto* l = dynamic_cast<engine::Label*>(label)) l->setString(value);
    else if (auto* t = dynamic_cast<engine::TextBMFont*>(label)) t->setString(value);
}

std::string text(const engine::Node* label) {
    if (auto* l = dynamic_cast<const engine::Label*>(label)) return l->getString();
    if (auto* t = dynamic_cast<const engine::TextBMFont*>(label)) return t->getString();
    return "";
}

void after(engine::Node* node, float seconds, std::function<void()> work) {
    if (!node) return;
    // Being an action of the node, the work is also dropped by stopAllActions on it.
    node->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(work))}));
}

}  // namespace DialogParts
