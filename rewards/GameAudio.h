#pragma once

#include <string>

/// The game's two sound switches, "musicOn" and "soundOn", and the way every
/// scene and dialog plays through them. A switch acts at once on what is
/// sounding (music pauses and later resumes from where it stood; effects
/// that are sounding stop) and is stored, so it holds after a restart.
class GameAudio {
public:
    static bool isMusicOn();
    static bool isSoundOn();
    static void setMusicOn(bool on);
    static void setSoundOn(bool on);

    /// Starts a scene's music; with the music switched off it is paused at
    /// once, ready to resume when the player switches it on.
    static void playMusic(const std::string& path, bool loop = true);
    /// Plays an effect while sound is on; 0 when it was not played.
    static unsigned playEffect(const std::string& path);
};
