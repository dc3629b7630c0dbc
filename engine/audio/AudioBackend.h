#pragma once

// Internal to engine/audio: the interface both backends implement. Paths are
// full paths already resolved through the content roots ("" when the file was
// not found).

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

class AudioEngine::Impl {
public:
    virtual ~Impl() = default;
    virtual AudioEngine::Backend kind() const = 0;

    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual bool isMusicPaused() const = 0;
    /// Seconds into the music, or -1 when the backend cannot tell.
    virtual double musicPosition() const { return -1; }

    virtual unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual int playingEffectCount() const = 0;

    /// Releases the device and every loaded sound.
    virtual void shutdown() {}
};

std::unique_ptr<AudioEngine::Impl> makeNullAudioBackend();
/// nullptr (after one log line) when no sound device opens.
std::unique_ptr<AudioEngine::Impl> makeMixerAudioBackend();

}  // namespace engine
