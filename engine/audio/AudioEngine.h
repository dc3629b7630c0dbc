#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One sound started, as recorded for tests and the headless driver.
struct PlayedSound {
    std::string path;   // as the game named it
    bool music = false;
    bool loop = false;
    float pitch = 1.0f;  // effects only
    float pan = 0.0f;
    float gain = 1.0f;
};

/// Background music and sound effects by content path. The backend is chosen
/// once at start-up: SDL_mixer, or the null backend that plays nothing and
/// only records what was started. A machine without a sound device falls
/// back to the null backend with one log line. Files are found through the
/// content roots (FileUtils); a missing file gives one log line per path.
/// Every request to start music or an effect is recorded (takePlayed), with
/// either backend and whether or not the file was found. Before init() the
/// null backend is in use. Main thread only.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    enum class Backend { Null, Mixer };
    /// Picks the backend (shutting down the previous one); Mixer falls back
    /// to Null, with one log line, when no sound device opens.
    void init(Backend backend);
    Backend getBackend() const;

    void playBackgroundMusic(const std::string& path, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    /// Paused (and not stopped): resuming goes on from where it stood.
    bool isBackgroundMusicPaused() const;
    /// The path of the music last started, "" once it was stopped.
    const std::string& getBackgroundMusicPath() const { return musicPath_; }
    /// Seconds into the music; -1 when the backend cannot tell (null backend).
    double getBackgroundMusicPosition() const;
    /// Plays an effect; returns its id (0 when it could not be played; the
    /// null backend gives every effect an id). SDL_mixer has no pitch
    /// control: the pitch is recorded but not applied (the game plays every
    /// effect at pitch 1.0). pan is -1 (left) .. 1 (right), gain 0 .. 1.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& path);
    /// Effects sounding now. The null backend plays nothing, so its one-shot
    /// effects end at once and only looping ones count until stopped.
    int getPlayingEffectCount() const;

    /// Sounds started since the last call, in order (at most the last 10000).
    std::vector<PlayedSound> takePlayed();
    /// Stops everything and closes the device; the null backend takes over.
    void shutdown();

    class Impl;
private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<Impl> impl_;
    std::vector<PlayedSound> played_;
    std::vector<std::string> missingLogged_;
    std::string musicPath_;
    std::string resolve(const std::string& path);
    void record(PlayedSound sound);
    static void dropOldest(std::vector<PlayedSound>& sounds);
};

}  // namespace engine
