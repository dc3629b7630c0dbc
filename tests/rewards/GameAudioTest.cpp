/*
 * Checks that the stored music and sound switches steer what the engine plays. Most of it runs on
 * the fixture's null backend; the last test reopens the engine on SDL_mixer, because it measures a
 * track's position as real time passes.
 */
#include "rewards/GameAudio.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/rewards/DialogFixture.h"

namespace {

class GameAudioTest : public DialogFixture {
protected:
    void TearDown() override {
        // The variable belongs to the whole process, so it is cleared even after a skip, or later
        // tests would inherit the dummy driver.
        unsetenv("SDL_AUDIODRIVER");
        DialogFixture::TearDown();
    }
    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }
    static void sleepFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    /// SDL_mixer on SDL's dummy device, which plays in real time without a
    /// sound card; false when it does not open here.
    static bool useDummyDevice() {
        // Must come before init, since SDL reads the driver name when it opens its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio().init(engine::AudioEngine::Backend::Mixer);
        return audio().getBackend() == engine::AudioEngine::Backend::Mixer;
    }
};

TEST_F(GameAudioTest, MusicStartedWhileSwitchedOffWaitsPausedUntilSwitchedOn) {
    store().setBoolForKey("musicOn", false);
    GameAudio::playMusic("Sounds/fightbg1.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    GameAudio::setMusicOn(true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(store().getBoolForKey("musicOn", false));
}

TEST_F(GameAudioTest, EffectsPlayOnlyWhileSoundIsOn) {
    EXPECT_NE(GameAudio::playEffect("Sounds/press.wav"), 0u);
    GameAudio::setSoundOn(false);
    EXPECT_EQ(GameAudio::playEffect("Sounds/press.wav"), 0u);
    // The list covers both calls, so a single entry shows that the second never reached the
    // engine.
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Sounds/press.wav"});
}

TEST_F(GameAudioTest, OnASoundDeviceMusicResumesWhereItStoodAndEffectsStop) {
    if (!useDummyDevice()) GTEST_SKIP() << "SDL's dummy audio driver did not open here";
    GameAudio::playMusic("Sounds/fightbg1.mp3");
    sleepFor(500);
    GameAudio::setMusicOn(false);
    const double stood = audio().getBackgroundMusicPosition();
    if (stood < 0) GTEST_SKIP() << "this SDL_mixer cannot tell the music's position";
    EXPECT_GT(stood, 0.2);
    sleepFor(200);
    EXPECT_NEAR(audio().getBackgroundMusicPosition(), stood, 0.05) << "paused music stands still";
    GameAudio::setMusicOn(true);
    sleepFor(100);
    // A restarted track would stand near 0.1 s here, below stood, which is above 0.2 s.
    EXPECT_GE(audio().getBackgroundMusicPosition(), stood) << "resumed, not started from the beginning";

    GameAudio::playEffect("Sounds/press.wav");
    // A looping effect does not run out by itself, so the count of zero below must come from the
    // switch.
    audio().playEffect("Sounds/fightbg1.mp3", true);
    EXPECT_GE(audio().getPlayingEffectCount(), 1);
    GameAudio::setSoundOn(false);
    EXPECT_EQ(audio().getPlayingEffectCount(), 0);
}

}  // namespace
