#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One sound started, as recorded for tests and the headless driver.
struct PlayedSound {
    std::string path;
    bool music = false;
    bool loop = false;
};

/// Background music and sound effects by content path. The backend is chosen
/// once at start-up: SDL_mixer, or the null backend that plays nothing and
/// only records what was started. A machine without a sound device falls
/// back to the null backend with one log line.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    enum class Backend { Null, Mixer };
    /// Picks the backend; Mixer falls back to Null when no device opens.
    void init(Backend backend);
    Backend getBackend() const;

    void playBackgroundMusic(const std::string& path, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    /// Plays an effect; returns its id (0 when it could not be played).
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& path);

    /// Sounds started since the last call, in order.
    std::vector<PlayedSound> takePlayed();
    void shutdown();

    class Impl;
private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<Impl> impl_;
    std::vector<PlayedSound> played_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
