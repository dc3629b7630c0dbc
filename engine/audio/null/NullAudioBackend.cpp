#include "engine/audio/AudioBackend.h"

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

    unsigned playEffect(const std::string&, bool, float, float, float) override {
        if (++nextId_ == 0) ++nextId_;
        return nextId_;
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string&) override {}

private:
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextId_ = 0;
};

}  // namespace

std::unique_ptr<AudioEngine::Impl> makeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
