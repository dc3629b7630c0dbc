#pragma once

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/scene/Node.h"

/// Small helpers the cells share: sounds that respect the player's
/// setting, and delayed work on a node (it ends with the node).
namespace CellKit {

constexpr int kPopTag = 888;
constexpr int kIceTag = 890;
constexpr int kRadialTag = 892;
constexpr int kBatTag = 893;
constexpr int kSpiritTag = 894;

inline void playSound(const char* path) {
    if (engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true)) engine::AudioEngine::getInstance().playEffect(path);
}

inline void after(engine::Node* node, float seconds, std::function<void()> work) {
    node->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(work))}));
}

}  // namespace CellKit
