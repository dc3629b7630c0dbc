#pragma once

#include <cstdint>

#include <string>

#include "runner/PlaythroughControls.h"
#include "runner/PlaythroughTally.h"

namespace engine {
class Node;
}

namespace runner {

/// The player of a playthrough: looks at the running screen, answers the
/// dialog on top as a player would, plays levels with the level bot, and
/// waits for lives by leaving the app. One call of step() does one thing
/// (a tap, a level played, a wait) and runs the frames after it.
class PlaythroughPlayer {
public:
    /// modelPlayer: levels are played by the human-like player model (seeded
    /// from seed and the attempt) rather than the strong bot.
    PlaythroughPlayer(PlaythroughControls& controls, int lastLevel, bool modelPlayer = false, uint32_t seed = 0);

    /// False once the run has ended: reached the last level or stuck.
    bool step();

    bool reachedGoal() const { return reached_; }
    const std::string& where() const { return where_; }
    const std::string& why() const { return why_; }
    PlaythroughTally& tally() { return tally_; }
    /// Device-clock seconds since the run began.
    double calendarSeconds() const;

private:
    // Screens (PlaythroughScreens.cpp).
    void onTitle();
    void onMap(engine::Node& layer);
    void onLevel();
    void onMapDialog(engine::Node& dialog, const std::string& type);
    void onSpin(engine::Node& dialog);
    void onTasks(engine::Node& dialog);
    void onLevelDialog(engine::Node& dialog, const std::string& type);
    void onWin(engine::Node& win);
    void playLevel();

    // Helpers (PlaythroughPlayer.cpp).
    /// Taps the one node under root that ends with path; false (and the
    /// action noted) when none shows.
    bool tapIn(engine::Node* root, const std::string& path);
    bool tapNode(engine::Node& node);
    /// The top dialog of a layer: its last visible dialog child in draw order.
    static engine::Node* topDialog(engine::Node& layer);
    /// Seconds the dialog on top has shown (reset when another comes up).
    double dialogAge(const engine::Node& dialog);
    /// Taps a tutorial page if one shows; true when it did.
    bool closeGuide();
    /// With no life and no unlimited period, leaves the app until the lives
    /// are full again; true when it did (the screen may have changed: look
    /// again before touching anything).
    bool waitForLives();
    void wait(double seconds);
    void stuck(const std::string& why);
    std::string stateKey() const;
    void recordWin(int level, int stars);
    bool goalWon() const;
    int nextLevel() const;
    std::string today() const;

    PlaythroughControls& controls_;
    PlaythroughTally tally_;
    int lastLevel_;
    bool modelPlayer_ = false;
    uint32_t seed_ = 0;
    uint32_t attempts_ = 0;
    double startClock_ = 0;

    bool reached_ = false;
    bool ended_ = false;
    std::string where_, why_;
    std::string lastAction_;
    int sameActionCount_ = 0;

    // What was on screen, to see that something changed.
    std::string lastState_;
    double lastChange_ = 0;
    const engine::Node* shownDialog_ = nullptr;
    std::string shownDialogType_;
    double shownSince_ = 0;
    const engine::Node* lastGuide_ = nullptr;
    double titleSince_ = 0;
    bool titleTapped_ = false;
    const engine::Node* countedDefeat_ = nullptr;
    const engine::Node* spunIn_ = nullptr;
    const engine::Node* actedOn_ = nullptr;  // a dialog already answered; it is leaving
    double actedAt_ = 0;
    double spunAt_ = 0;
    double mapIdleSince_ = -1;
    bool goingHome_ = false;
    std::string sessionDay_;
    std::string lastSpinDay_;
    int playingLevel_ = 0;
    std::string previousScene_;
    bool sceneEntered_ = false;  // the running scene is new since the last step
};

}  // namespace runner
