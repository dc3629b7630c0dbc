#pragma once

#include "engine/base/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

/// Small helpers shared by the level map's source files.
namespace MapParts {

inline engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
inline engine::Size visibleSize() { return engine::Director::getInstance().getVisibleSize(); }
/// "CURR_LEVEL" with the usual default 0 (nothing won yet).
int currentLevel();
/// An effect sound, when sound is on.
void playSound(const char* path);
/// Resumes the background music, when music is on.
void resumeMusic();
/// The centre of a node's own rectangle, where a child is centred on it.
inline engine::Vec2 centreOf(const engine::Node& node) {
    return {node.getContentSize().width / 2, node.getContentSize().height / 2};
}

}  // namespace MapParts
