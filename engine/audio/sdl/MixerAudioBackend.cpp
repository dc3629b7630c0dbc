/*
 * Plays sound through SDL_mixer: one music track at a time, and effects on a fixed set of mixing
 * channels. The factory at the end creates the backend and opens the device, and gives null when
 * that fails. Effects get ids of their own, noted per channel in channelIds_, because SDL_mixer
 * hands the same channel out again once it is free. Loaded effects stay cached in chunks_ until
 * shutdown(), which releases everything in order and may be called twice.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The most effects that can sound at once, and the size of channelIds_. With all channels busy a
// further effect is not played and gets id 0.
constexpr int kChannels = 32;

/// While it lives, what the process writes to standard error goes to a
/// scratch file instead. The sound library prints its own complaints there
/// when it probes for a device (ALSA: "cannot find card", "Unknown PCM"...);
/// those belong in the debug log, not on the player's terminal.
class StderrCapture {
public:
    // Text already buffered is flushed first so that it still reaches the real standard error. If
    // any step fails, restore() undoes what was done and nothing is captured.
    StderrCapture() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        scratch_ = std::tmpfile();
        if (saved_ < 0 || !scratch_ || dup2(fileno(scratch_), STDERR_FILENO) < 0) restore();
    }
    ~StderrCapture() { restore(); }
    /// Puts standard error back and hands over what was written meanwhile.
    std::vector<std::string> finish() {
        // Restoring comes before reading, since its flush pushes the last buffered text into the
        // scratch file.
        restore();
        std::vector<std::string> lines;
        if (!scratch_) return lines;
        std::rewind(scratch_);
        // A line longer than 511 characters comes out as several entries.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, scratch_)) {
            std::string line = buffer;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
        std::fclose(scratch_);
        scratch_ = nullptr;
        return lines;
    }

private:
    // A saved_ of -1 means there is nothing to put back, so finish() and the destructor can both
    // call this.
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    std::FILE* scratch_ = nullptr;
};

class MixerAudioBackend : public AudioEngine::Impl {
public:
    // One slot per channel, holding the id of the effect last started there; 0 means none.
    MixerAudioBackend() : channelIds_(kChannels, 0) {}
    ~MixerAudioBackend() override { shutdown(); }

    // One warning when no device opens; the caller then uses the null
    // backend. What the sound library itself prints meanwhile goes to the
    // debug log.
    bool open() {
        StderrCapture capture;
        std::string failure;
        int decoders = 0;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            // The result is a mask of the decoders that are available. A missing one leads only to
            // a warning below, as the other format still plays.
            decoders = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                // The message is taken before the clean-up calls, which could replace it.
                failure = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        // finish() runs before the first line is logged, so standard error is back in place by
        // then.
        for (const std::string& line : capture.finish()) log("AudioEngine: sound library: %s", line.c_str());
        if (!failure.empty()) {
            logWarning("AudioEngine: no sound device (%s); playing silently", failure.c_str());
            return false;
        }
        // Set only on success. A backend that failed to open has released its parts above, and
        // shutdown() from its destructor then does nothing.
        open_ = true;
        if ((decoders & (MIX_INIT_MP3 | MIX_INIT_OGG)) != (MIX_INIT_MP3 | MIX_INIT_OGG))
            logWarning("AudioEngine: SDL_mixer lacks a decoder (mp3 %s, ogg %s)",
                decoders & MIX_INIT_MP3 ? "yes" : "no", decoders & MIX_INIT_OGG ? "yes" : "no");
        Mix_AllocateChannels(kChannels);
        return true;
    }

    AudioEngine::Backend kind() const override { return AudioEngine::Backend::Mixer; }

    void playMusic(const std::string& fullPath, bool loop) override {
        // The previous track is stopped and freed even when the new path is empty or cannot be
        // loaded.
        stopMusic();
        if (fullPath.empty()) return;
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (!music_) {
            logWarning("AudioEngine: cannot load music %s: %s", fullPath.c_str(), Mix_GetError());
            return;
        }
        // loops: -1 forever; 1 plays once.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
            logWarning("AudioEngine: cannot play music %s: %s", fullPath.c_str(), Mix_GetError());
    }
    void pauseMusic() override {
        if (!music_) return;
        Mix_PauseMusic();
        paused_ = true;
    }
    void resumeMusic() override {
        if (music_) Mix_ResumeMusic();
        paused_ = false;
    }
    void stopMusic() override {
        paused_ = false;
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    bool isMusicPlaying() const override {
        return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
    }
    // Kept here: whether a paused track still counts as "playing" differs
    // between SDL_mixer's decoders.
    bool isMusicPaused() const override { return music_ && paused_; }
    double musicPosition() const override { return music_ ? Mix_GetMusicPosition(music_) : -1; }

    unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override {
        // SDL_mixer cannot change the pitch of a chunk; pitch is ignored (the
        // game only asks for 1.0).
        (void)pitch;
        Mix_Chunk* chunk = load(fullPath);
        if (!chunk) return 0;
        // Channel -1 asks for any free one. The count here is of repeats, so 0 plays once, unlike
        // the 1 used for music.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return 0;
        pan = std::clamp(pan, -1.0f, 1.0f);
        // Panning only lowers the far side: pan 0 gives 255 and 255, pan 0.5 gives left 127 and
        // right 255.
        auto left = static_cast<Uint8>(255.0f * (pan <= 0 ? 1.0f : 1.0f - pan));
        auto right = static_cast<Uint8>(255.0f * (pan >= 0 ? 1.0f : 1.0f + pan));
        Mix_SetPanning(channel, left, right);
        // A channel keeps the volume of its previous effect, so it is set for each new one.
        Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        // Id 0 stands for "not played", so it is skipped when the counter wraps round.
        if (++nextId_ == 0) ++nextId_;
        // Overwriting the slot forgets the effect that used this channel before, so stopping that
        // old id cannot cut off the new sound.
        channelIds_[static_cast<size_t>(channel)] = nextId_;
        return nextId_;
    }
    void stopEffect(unsigned id) override {
        if (id == 0) return;
        for (int ch = 0; ch < kChannels; ++ch) {
            if (channelIds_[static_cast<size_t>(ch)] == id) {
                Mix_HaltChannel(ch);
                channelIds_[static_cast<size_t>(ch)] = 0;
            }
        }
    }
    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        std::fill(channelIds_.begin(), channelIds_.end(), 0u);
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void preloadEffect(const std::string& fullPath) override { load(fullPath); }
    int playingEffectCount() const override { return open_ ? Mix_Playing(-1) : 0; }

    void shutdown() override {
        if (!open_) return;
        // Channels are halted before their chunks are freed, and both chunks and music are freed
        // before the device closes.
        Mix_HaltChannel(-1);
        stopMusic();
        for (auto& [path, chunk] : chunks_) if (chunk) Mix_FreeChunk(chunk);
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

private:
    // Gives the cached chunk for a path, loading it on first use. The cache owns the chunk, and
    // several channels may play it at once, so callers must not free it.
    Mix_Chunk* load(const std::string& fullPath) {
        if (fullPath.empty()) return nullptr;
        auto it = chunks_.find(fullPath);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        if (!chunk) logWarning("AudioEngine: cannot load effect %s: %s", fullPath.c_str(), Mix_GetError());
        chunks_.emplace(fullPath, chunk);  // a failure is remembered too: one log line
        return chunk;
    }

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;
    unsigned nextId_ = 0;
};

}  // namespace

std::unique_ptr<AudioEngine::Impl> makeMixerAudioBackend() {
    auto backend = std::make_unique<MixerAudioBackend>();
    if (!backend->open()) return nullptr;
    return backend;
}

}  // namespace engine
