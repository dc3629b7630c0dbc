/*
 * Drives the process-wide AudioEngine through its null and mixer backends and checks what it
 * reports: the record of requested sounds, the music state, the count of sounding effects and the
 * log lines. Each test plays two tones generated into a temporary content root by SetUp; TearDown
 * shuts the engine down, since the singleton outlives the fixture. Reading the record with
 * takePlayed() also empties it, so a test takes it once per stage and SetUp drops leftovers.
 * SDL_AUDIODRIVER chooses the driver for the mixer, so a test sets it before init() and TearDown
 * restores it.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/engine/base/TempDir.h"

using engine::AudioEngine;
using engine::PlayedSound;

namespace {

// A short mono 16-bit PCM WAV tone.
std::string makeWav(double seconds, double hz) {
    // At this rate 0.2 s gives 4410 samples, or 8820 bytes of PCM, and 1 s gives 22050 samples.
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string pcm;
    for (uint32_t i = 0; i < samples; ++i) {
        // A peak of 8000 stays well inside the int16_t range of 32767, so the cast cannot
        // overflow.
        auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
        // WAV samples are little-endian, so the low byte goes first: -2 (0xfffe) is stored as fe
        // ff.
        pcm.push_back(static_cast<char>(v & 0xff));
        pcm.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    // Shifting and narrowing picks the bytes by value, so the header is little-endian whatever the
    // host's byte order: 22050 (0x5622) becomes 22 56 00 00.
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data chunk's header make 36, plus the samples. The 0.2 s tone gives 8856.
    std::string wav = "RIFF" + u32(36 + static_cast<uint32_t>(pcm.size())) + "WAVE";
    // In order: chunk length 16, format 1 (PCM), one channel, sample rate, bytes per second, bytes
    // per sample frame, bits per sample. The byte rate is rate * 2 because a mono sample takes two
    // bytes; changing channels or depth means changing all three derived fields.
    wav += "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16);
    wav += "data" + u32(static_cast<uint32_t>(pcm.size())) + pcm;
    return wav;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string at once, because a later setenv() may invalidate the
        // pointer from getenv(). The flag keeps "unset" apart from "set but empty", so TearDown
        // can restore either.
        const char* old = std::getenv("SDL_AUDIODRIVER");
        hadDriver_ = old != nullptr;
        if (hadDriver_) oldDriver_ = old;
        engine::FileUtils::getInstance().resetRoots();
        engine::FileUtils::getInstance().addContentRoot(content.path());
        content.write("Sounds/shoot.wav", makeWav(0.2, 440));
        content.write("Sounds/mainnew.wav", makeWav(1.0, 220));
        audio().takePlayed();
        engine::takeLogLines();
    }
    // GoogleTest runs this also after a failed ASSERT or a skip in the test body, so a driver name
    // set by a test does not leak into the next one.
    void TearDown() override {
        audio().shutdown();
        audio().takePlayed();
        engine::FileUtils::getInstance().resetRoots();
        if (hadDriver_) setenv("SDL_AUDIODRIVER", oldDriver_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    // Takes all the pending lines, not just the matching ones, so a second call sees only what was
    // logged in between. A line holding the word twice counts once.
    static int logLinesWith(const std::string& word) {
        int n = 0;
        for (auto& line : engine::takeLogLines()) n += line.find(word) != std::string::npos;
        return n;
    }

    enginetest::TempDir content;
    bool hadDriver_ = false;
    std::string oldDriver_;
};

}  // namespace

TEST_F(AudioEngineTest, NullBackendRecordsMusicAndEffectsInOrder) {
    audio().init(AudioEngine::Backend::Null);
    EXPECT_EQ(audio().getBackend(), AudioEngine::Backend::Null);
    audio().playBackgroundMusic("Sounds/mainnew.wav", true);
    unsigned id = audio().playEffect("Sounds/shoot.wav");
    EXPECT_NE(id, 0u);
    // The arguments after the path are loop, pitch, pan and gain; pan and gain must come back
    // unchanged in the third record.
    audio().playEffect("Sounds/shoot.wav", false, 1.0f, -0.5f, 0.25f);
    auto played = audio().takePlayed();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].path, "Sounds/mainnew.wav");
    EXPECT_TRUE(played[0].music);
    EXPECT_TRUE(played[0].loop);
    EXPECT_EQ(played[1].path, "Sounds/shoot.wav");
    EXPECT_FALSE(played[1].music);
    EXPECT_FALSE(played[1].loop);
    EXPECT_FLOAT_EQ(played[2].pan, -0.5f);
    EXPECT_FLOAT_EQ(played[2].gain, 0.25f);
    EXPECT_TRUE(audio().takePlayed().empty());
}

// A record nobody takes keeps the newest ten thousand, oldest first, however
// long it ran (also past the point where it drops its older half).
TEST_F(AudioEngineTest, AnUntakenRecordKeepsTheNewestTenThousandInOrder) {
    audio().init(AudioEngine::Backend::Null);
    // The counts sit just below, at and beyond the limit, and around twice the limit. With 25001
    // sounds the pitches 15001 to 25000 remain. Taking the record at the end of each round lets
    // the next one start from empty.
    for (int count : {9999, 10000, 19999, 20000, 25001}) {
        // The pitch numbers the sounds.
        for (int i = 0; i < count; ++i) audio().playEffect("Sounds/shoot.wav", false, static_cast<float>(i));
        auto played = audio().takePlayed();
        const size_t kept = std::min(count, 10000);
        ASSERT_EQ(played.size(), kept) << count;
        // Exact comparison is fine here: a float holds whole numbers of this size without
        // rounding.
        EXPECT_EQ(played.front().pitch, static_cast<float>(count - static_cast<int>(kept))) << count;
        EXPECT_EQ(played.back().pitch, static_cast<float>(count - 1)) << count;
    }
}

TEST_F(AudioEngineTest, NullBackendIsInUseBeforeInit) {
    // (The singleton may have been initialised by an earlier test; shutdown()
    // in TearDown leaves the null backend, as before any init().)
    EXPECT_EQ(audio().getBackend(), AudioEngine::Backend::Null);
    audio().playEffect("Sounds/shoot.wav");
    EXPECT_EQ(audio().takePlayed().size(), 1u);
}

TEST_F(AudioEngineTest, NullBackendFollowsPauseResumeAndStop) {
    audio().init(AudioEngine::Backend::Null);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("Sounds/mainnew.wav");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // With no effect playing, these calls and the unknown id must be harmless. The single record
    // at the end is the music start: pausing, resuming and stopping add none.
    audio().stopAllEffects();
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopEffect(12345);
    EXPECT_EQ(audio().takePlayed().size(), 1u);
}

TEST_F(AudioEngineTest, MissingFileIsRecordedAndLoggedOnce) {
    // The engine remembers for the whole process which paths it has logged,
    // so each run of this test (repeated or shuffled) asks for new ones.
    static int run = 0;
    ++run;
    const std::string effect = "Sounds/nothing" + std::to_string(run) + ".mp3";
    const std::string music = "Sounds/nomusic" + std::to_string(run) + ".mp3";
    audio().init(AudioEngine::Backend::Null);
    audio().playEffect(effect);
    audio().playEffect(effect);
    audio().playBackgroundMusic(music);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().takePlayed().size(), 3u);
    // Both counts come from one list: calling logLinesWith() twice would leave nothing for the
    // second word to match.
    auto lines = engine::takeLogLines();
    int effectLines = 0, musicLines = 0;
    for (auto& l : lines) {
        effectLines += l.find(effect) != std::string::npos;
        musicLines += l.find(music) != std::string::npos;
    }
    EXPECT_EQ(effectLines, 1);
    EXPECT_EQ(musicLines, 1);
}

TEST_F(AudioEngineTest, MixerWithoutASoundDeviceFallsBackWithOneLogLine) {
    // SDL knows no driver of this name, so opening the device fails even on a machine that has
    // sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio().init(AudioEngine::Backend::Mixer);
    EXPECT_EQ(audio().getBackend(), AudioEngine::Backend::Null);
    EXPECT_EQ(logLinesWith("no sound device"), 1);
    // Play goes on silently and is still recorded.
    EXPECT_NE(audio().playEffect("Sounds/shoot.wav"), 0u);
    audio().playBackgroundMusic("Sounds/mainnew.wav");
    EXPECT_EQ(audio().takePlayed().size(), 2u);
}

TEST_F(AudioEngineTest, MixerWithTheDummyDriverPlaysOrFallsBackCleanly) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio().init(AudioEngine::Backend::Mixer);
    // Whether the dummy driver opens depends on the SDL build, so both outcomes are accepted, but
    // a fallback must have been logged. GTEST_SKIP leaves the test body here.
    if (audio().getBackend() == AudioEngine::Backend::Null) {
        EXPECT_EQ(logLinesWith("no sound device"), 1);
        GTEST_SKIP() << "SDL's dummy audio driver did not open here";
    }
    EXPECT_EQ(logLinesWith("no sound device"), 0);

    audio().preloadEffect("Sounds/shoot.wav");
    unsigned a = audio().playEffect("Sounds/shoot.wav");
    // This one loops, so it does not end by itself before stopEffect() is called with its id.
    unsigned b = audio().playEffect("Sounds/shoot.wav", true, 1.0f, 0.75f, 0.5f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio().stopEffect(b);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopAllEffects();
    EXPECT_EQ(audio().playEffect("Sounds/nothing.wav"), 0u);  // missing: not played, still recorded

    audio().playBackgroundMusic("Sounds/mainnew.wav", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    auto played = audio().takePlayed();
    // Two effects, the missing one and the music make four; preloading adds no record.
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].path, "Sounds/shoot.wav");
    EXPECT_TRUE(played[1].loop);
    EXPECT_EQ(played[2].path, "Sounds/nothing.wav");
    EXPECT_TRUE(played[3].music);

    audio().shutdown();
    EXPECT_EQ(audio().getBackend(), AudioEngine::Backend::Null);
    // The device opens again after a shutdown.
    audio().init(AudioEngine::Backend::Mixer);
    EXPECT_EQ(audio().getBackend(), AudioEngine::Backend::Mixer);
}

TEST_F(AudioEngineTest, NullBackendTellsWhatIsSoundingNow) {
    audio().init(AudioEngine::Backend::Null);
    audio().playBackgroundMusic("Sounds/mainnew.wav");
    EXPECT_EQ(audio().getBackgroundMusicPath(), "Sounds/mainnew.wav");
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    EXPECT_LT(audio().getBackgroundMusicPosition(), 0) << "the null backend cannot tell";
    audio().stopBackgroundMusic();
    EXPECT_EQ(audio().getBackgroundMusicPath(), "");
    EXPECT_FALSE(audio().isBackgroundMusicPaused());

    // Nothing sounds here: one-shot effects are over at once, loops last until stopped.
    audio().playEffect("Sounds/shoot.wav");
    const unsigned a = audio().playEffect("Sounds/shoot.wav", true);
    audio().playEffect("Sounds/shoot.wav", true);
    audio().playEffect("Sounds/nothing.wav", true);  // missing: never sounds
    // Only the two loops of the existing file count; the one-shot and the missing file add
    // nothing.
    EXPECT_EQ(audio().getPlayingEffectCount(), 2);
    audio().stopEffect(a);
    EXPECT_EQ(audio().getPlayingEffectCount(), 1);
    audio().stopAllEffects();
    EXPECT_EQ(audio().getPlayingEffectCount(), 0);
}
