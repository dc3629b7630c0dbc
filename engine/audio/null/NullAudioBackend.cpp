#include "engine/audio/AudioBackend.h"

#include <set>

namespace engine {
namespace {

// Plays nothing; keeps just enough state to answer like a device would.
class NullAudioBackend : public AudioEngine::Impl {
public:
    AudioEngine::Backend kind() const override { return AudioEngine::Backend::Null; }

    void playMusic(const std::string& fullPath, bool) override {
        musicPlaying_ = !fullPath.empty();
        musicPaused_ = false;
    }
    void pauseMusic() override { if (musicPlaying_) musicPaused_ = true; }
    void resumeMusic() override { musicPaused_ = false; }
    void stopMusic() override { musicPlaying_ = musicPaused_ = false; }
    bool isMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    bool isMusicPaused() const override { return musicPlaying_ && musicPaused_; }

    // Nothing sounds here, so a one-shot effect is over at once; a looping
    // one (found) sounds until it is stopped, as on a device.
    unsigned playEffect(const std::string& fullPath, bool loop, float, float, float) override {
        if (++nextId_ == 0) ++nextId_;
        if (loop && !fullPath.empty()) looping_.insert(nextId_);
        return nextId_;
    }
    void stopEffect(unsigned id) override { looping_.erase(id); }
    void stopAllEffects() override { looping_.clear(); }
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    int playingEffectCount() const override { return static_cast<int>(looping_.size()); }

private:
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextId_ = 0;
    std::set<unsigned> looping_;
};

}  // namespace

std::unique_ptr<AudioEngine::Impl> makeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
