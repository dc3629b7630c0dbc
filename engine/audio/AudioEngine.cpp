/*
 * Passes sound requests to the backend in impl_, turning content paths into full paths on the way
 * and noting each started sound for takePlayed(). The constructor, init() and shutdown() all leave
 * a backend in place, so the other methods call impl_ without a null check. A sound whose file is
 * missing still reaches the backend, with an empty path.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr size_t kMaxRecorded = 10000;
}

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine;  // lives for the process
    return *instance;
}

AudioEngine::AudioEngine() : impl_(makeNullAudioBackend()) {}

AudioEngine::~AudioEngine() {
    if (impl_) impl_->shutdown();
}

void AudioEngine::init(Backend backend) {
    // The old backend goes before the new one is made, so the two never hold the sound device
    // together.
    if (impl_) impl_->shutdown();
    impl_.reset();
    musicPath_.clear();
    if (backend == Backend::Mixer) impl_ = makeMixerAudioBackend();
    if (!impl_) impl_ = makeNullAudioBackend();
}

AudioEngine::Backend AudioEngine::getBackend() const { return impl_->kind(); }

std::string AudioEngine::resolve(const std::string& path) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    // Each path as named is logged once, so a missing effect played over and over does not fill
    // the log.
    if (full.empty() && std::find(missingLogged_.begin(), missingLogged_.end(), path) == missingLogged_.end()) {
        missingLogged_.push_back(path);
        logWarning("AudioEngine: sound file not found: %s", path.c_str());
    }
    return full;
}

// Nobody takes the record in the desktop game, so it fills up in a long
// session: dropping the oldest one at a time would move ten thousand
// entries for every sound. It may hold up to twice the limit and drops the
// older half at once; takePlayed gives out the newest kMaxRecorded.
void AudioEngine::record(PlayedSound sound) {
    played_.push_back(std::move(sound));
    // The 20000th entry cuts the record to 10000; the next 9999 sounds are then added without
    // another cut.
    if (played_.size() >= 2 * kMaxRecorded) dropOldest(played_);
}

void AudioEngine::dropOldest(std::vector<PlayedSound>& sounds) {
    if (sounds.size() > kMaxRecorded)
        sounds.erase(sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t>(sounds.size() - kMaxRecorded));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record(PlayedSound{path, true, loop});
    // Set even when the file is not found: it names the music last asked for, not what is
    // sounding.
    musicPath_ = path;
    impl_->playMusic(resolve(path), loop);
}

void AudioEngine::pauseBackgroundMusic() { impl_->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { impl_->resumeMusic(); }
void AudioEngine::stopBackgroundMusic() {
    impl_->stopMusic();
    musicPath_.clear();
}
bool AudioEngine::isBackgroundMusicPlaying() const { return impl_->isMusicPlaying(); }
bool AudioEngine::isBackgroundMusicPaused() const { return impl_->isMusicPaused(); }
double AudioEngine::getBackgroundMusicPosition() const { return impl_->musicPosition(); }

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    record(PlayedSound{path, false, loop, pitch, pan, gain});
    return impl_->playEffect(resolve(path), loop, pitch, pan, gain);
}

void AudioEngine::stopEffect(unsigned id) { impl_->stopEffect(id); }
void AudioEngine::stopAllEffects() { impl_->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { impl_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { impl_->resumeAllEffects(); }
void AudioEngine::preloadEffect(const std::string& path) { impl_->preloadEffect(resolve(path)); }
int AudioEngine::getPlayingEffectCount() const { return impl_->playingEffectCount(); }

std::vector<PlayedSound> AudioEngine::takePlayed() {
    std::vector<PlayedSound> out;
    // The swap empties the record for the next call. Between cuts it can hold up to 19999 entries:
    // of 15000, the oldest 5000 are dropped here.
    out.swap(played_);
    dropOldest(out);
    return out;
}

void AudioEngine::shutdown() {
    if (impl_) impl_->shutdown();
    musicPath_.clear();
    // Later sounds are still recorded, as played_ is left alone.
    impl_ = makeNullAudioBackend();
}

}  // namespace engine
