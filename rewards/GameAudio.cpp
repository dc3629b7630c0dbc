/*
 * Stores the music and sound switches, both on until a value is stored, and applies them to the
 * audio engine. The store is read again on each call, so no copy of a switch is held here.
 */
#include "rewards/GameAudio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace {
engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }
}  // namespace

bool GameAudio::isMusicOn() { return store().getBoolForKey(StoreKey::musicOn, true); }
bool GameAudio::isSoundOn() { return store().getBoolForKey(StoreKey::soundOn, true); }

void GameAudio::setMusicOn(bool on) {
    store().setBoolForKey(StoreKey::musicOn, on);
    if (on) {
        audio().resumeBackgroundMusic();
    } else {
        audio().pauseBackgroundMusic();
    }
}

void GameAudio::setSoundOn(bool on) {
    store().setBoolForKey(StoreKey::soundOn, on);
    if (!on) audio().stopAllEffects();
}

void GameAudio::playMusic(const std::string& path, bool loop) {
    audio().playBackgroundMusic(path, loop);
    // The track is started first and paused afterwards, so that a later setMusicOn(true) has
    // something to resume.
    if (!isMusicOn()) audio().pauseBackgroundMusic();
}

unsigned GameAudio::playEffect(const std::string& path) {
    return isSoundOn() ? audio().playEffect(path) : 0;
}
