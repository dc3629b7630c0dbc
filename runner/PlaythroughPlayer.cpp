/*
 * Moves a run forward one step at a time and decides when it is stuck. step() picks the handler
 * for the running scene by class name, then compares a text key of the game's state with the last
 * one to see whether anything changed. Handlers act through the tap and wait helpers here, which
 * also keep the tally and the last action for the final report. Node pointers kept between steps
 * are only compared, not followed, because their nodes may be gone by then.
 */
#include "runner/PlaythroughPlayer.h"

#include <algorithm>
#include <cstdio>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "level_ui/BaseLayer.h"
#include "progress/LifeSystem.h"
#include "progress/StoreKeys.h"
#include "runner/Protocol.h"

namespace runner {

namespace {

// Virtual seconds the screen may stay the same, whatever the player does,
// before the run counts as stuck. The longest quiet stretch of the game is a
// section's first showing (about ten seconds).
constexpr double kStuckSeconds = 180;
// The same control tapped this often without anything changing is a button
// that does nothing.
constexpr int kSameTapLimit = 12;

int storedInt(const std::string& key, int fallback) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(key, fallback);
}

std::string starKey(int level) {
    char key[32];
    std::snprintf(key, sizeof key, StoreKey::LEVEL_STAR_FORMAT, level);
    return key;
}

}  // namespace

PlaythroughPlayer::PlaythroughPlayer(PlaythroughControls& controls, int lastLevel, bool modelPlayer, uint32_t seed)
    : controls_(controls),
      lastLevel_(lastLevel),
      modelPlayer_(modelPlayer),
      seed_(seed),
      startClock_(PlaythroughControls::clockSeconds()) {
    sessionDay_ = today();
    lastChange_ = controls_.playSeconds();
}

// The device clock is also moved by awayFor(), so time spent waiting for lives counts here.
double PlaythroughPlayer::calendarSeconds() const { return PlaythroughControls::clockSeconds() - startClock_; }

std::string PlaythroughPlayer::today() const { return PlaythroughControls::clockText().substr(0, 10); }

int PlaythroughPlayer::nextLevel() const {
    return std::min(storedInt(StoreKey::CURR_LEVEL, 0) + 1, StoreKey::kLastLevel);
}

// For a goal of 20 the stored level must be at least 20 and level 20 must have stars. For the last
// level the bound drops to kLastLevel - 1, which is met before that level is won, so the stars
// decide.
bool PlaythroughPlayer::goalWon() const {
    // The last level never moves "CURR_LEVEL" past 279; its stars say it was won.
    const int curr = storedInt(StoreKey::CURR_LEVEL, 0);
    return curr >= std::min(lastLevel_, StoreKey::kLastLevel - 1) && storedInt(starKey(lastLevel_), 0) > 0;
}

bool PlaythroughPlayer::step() {
    if (ended_) return false;
    engine::Scene* scene = PlaythroughControls::scene();
    const std::string name = PlaythroughControls::sceneName();
    if (!scene) {
        stuck("there is no running scene");
        return false;
    }
    sceneEntered_ = name != previousScene_;
    previousScene_ = name;
    // Pointers from the old scene are dropped, since a new node may get the address of a deleted
    // one and pass for a dialog already answered.
    if (sceneEntered_) {
        shownDialog_ = nullptr;
        countedDefeat_ = nullptr;
        actedOn_ = nullptr;
        spunIn_ = nullptr;
        mapIdleSince_ = -1;
    }
    if (name == "MainScene") {
        onTitle();
    } else if (name == "LevelScene" && !scene->getChildren().empty()) {
        onMap(*scene->getChildren().front());
    } else if (name == "GameScene") {
        onLevel();
    } else {
        // The loading scenes and the jump to the map move on by themselves.
        wait(0.25);
    }
    if (ended_) return false;

    // The key is taken after the handler has acted and run its frames. A long level that changed
    // the score therefore restarts the timer before it can count as stuck.
    const std::string state = stateKey();
    if (state != lastState_) {
        lastState_ = state;
        lastChange_ = controls_.playSeconds();
    } else if (controls_.playSeconds() - lastChange_ > kStuckSeconds) {
        stuck(lastAction_.empty() ? "nothing on the screen changed for " + std::to_string(int(kStuckSeconds)) +
                                        " s and there was nothing to tap"
                                  : "nothing on the screen changed for " + std::to_string(int(kStuckSeconds)) +
                                        " s; the last action: " + lastAction_);
    }
    return !ended_;
}

// Gives text such as "GameScene|StepLayer|moves 0 score 900|level 11 life 4 coin 90 attempts 3".
// Animations and positions are left out, so a screen that merely moves does not count as progress.
std::string PlaythroughPlayer::stateKey() const {
    std::string key = PlaythroughControls::sceneName();
    if (engine::Scene* scene = PlaythroughControls::scene()) {
        if (!scene->getChildren().empty()) {
            engine::Node& layer = *scene->getChildren().front();
            for (engine::Node* child : layer.getChildren())
                if (child->isVisible() && dynamic_cast<BaseLayer*>(child)) key += std::string("|") + child->getTypeName();
        }
    }
    // The pool is a singleton that is not tied to the scene, so its board is read only while
    // GameScene runs.
    if (BubbleClear* board = AnimationPool::getInstance()->board; board && key.rfind("GameScene", 0) == 0) {
        key += "|moves " + std::to_string(board->movesLeft) + " score " + std::to_string(board->score) +
               (board->won ? " won" : "");
    }
    key += "|level " + std::to_string(storedInt(StoreKey::CURR_LEVEL, 0)) + " life " +
           std::to_string(storedInt(StoreKey::life, 5)) + " coin " + std::to_string(storedInt(StoreKey::Coin, 0)) +
           " attempts " + std::to_string(tally_.attempts);
    return key;
}

// Only marks the end and records the place, such as "LevelScene / StartLayer, next level 12". The
// calling handler still runs on until it returns to step().
void PlaythroughPlayer::stuck(const std::string& why) {
    ended_ = true;
    where_ = PlaythroughControls::sceneName();
    if (engine::Scene* scene = PlaythroughControls::scene(); scene && !scene->getChildren().empty()) {
        if (engine::Node* dialog = topDialog(*scene->getChildren().front()))
            where_ += std::string(" / ") + dialog->getTypeName();
    }
    where_ += ", next level " + std::to_string(nextLevel());
    why_ = why;
    // The whole screen goes to the log, for whoever mends it.
    std::string tree = answerLine(R"({"op":"tree"})", controls_.driver());
    engine::log("playthrough stuck at %s: %s; the screen: %s", where_.c_str(), why_.c_str(), tree.c_str());
}

// At 60 frames a second, 0.25 s makes 15 frames, and even 0 s runs one. Frames run singly so that
// the tally samples the store after each.
void PlaythroughPlayer::wait(double seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * HeadlessDriver::kFramesPerSecond + 0.5));
    for (int i = 0; i < frames; ++i) {
        controls_.advance(1.0 / HeadlessDriver::kFramesPerSecond);
        tally_.sampleStore();
    }
}

bool PlaythroughPlayer::tapNode(engine::Node& node) {
    std::string path;
    if (!controls_.tap(node, path)) {
        stuck(path);
        return false;
    }
    std::string action = "tapped '" + path + "'";
    if (action == lastAction_) {
        // Any other action in between restarts the count. lastState_ dates from the end of the
        // last step, so when a guide page is tapped during playLevel(), moves or score changed
        // since then spare the run.
        if (++sameActionCount_ >= kSameTapLimit && lastState_ == stateKey()) {
            stuck("a button that does nothing: " + action + " " + std::to_string(sameActionCount_) +
                  " times and nothing changed");
            return false;
        }
    } else {
        sameActionCount_ = 1;
    }
    lastAction_ = action;
    return true;
}

bool PlaythroughPlayer::tapIn(engine::Node* root, const std::string& path) {
    std::vector<engine::Node*> found = PlaythroughControls::find(path, root);
    if (found.empty()) {
        // A missing control does not end the run by itself, but the stuck message will name it if
        // nothing changes.
        lastAction_ = "looked for '" + path + "' and found none";
        return false;
    }
    return tapNode(*found.front());
}

engine::Node* PlaythroughPlayer::topDialog(engine::Node& layer) {
    engine::Node* top = nullptr;
    for (engine::Node* child : layer.getChildren()) {
        if (!child->isVisible() || !dynamic_cast<BaseLayer*>(child)) continue;
        // On equal z-order the later child wins, as it is drawn on top.
        if (!top || child->getLocalZOrder() >= top->getLocalZOrder()) top = child;
    }
    return top;
}

// The timer starts at the first call for a dialog, which returns 0. The type is compared as well
// because a new dialog may reuse a deleted one's address.
double PlaythroughPlayer::dialogAge(const engine::Node& dialog) {
    if (&dialog != shownDialog_ || shownDialogType_ != dialog.getTypeName()) {
        shownDialog_ = &dialog;
        shownDialogType_ = dialog.getTypeName();
        shownSince_ = controls_.playSeconds();
    }
    return controls_.playSeconds() - shownSince_;
}

bool PlaythroughPlayer::closeGuide() {
    engine::Node* page = PlaythroughControls::findOne("GuideLayer/Panel_1");
    if (!page) {
        lastGuide_ = nullptr;
        return false;
    }
    // The same page may be tapped on several calls before it goes, but it is counted once.
    if (page != lastGuide_) {
        lastGuide_ = page;
        ++tally_.guidesSeen;
    }
    return tapNode(*page);
}

bool PlaythroughPlayer::waitForLives() {
    LifeSystem* lives = LifeSystem::getInstance();
    if (lives->canStartLevel()) return false;
    // A player out of lives closes the app and comes back when they are full.
    const long missing = std::max(0, lives->getMaxLife() - lives->getLife());
    // With 3 lives missing, an interval of 1800 s and timeNow at 600, this gives 3 * 1800 - 600 +
    // 1 = 4801 s.
    const long seconds = std::max(1L, missing * lives->lifeInterval - lives->timeNow + 1);
    controls_.awayFor(seconds);
    ++tally_.refillWaits;
    tally_.refillWaitSeconds += seconds;
    lastAction_ = "left the app for " + std::to_string(seconds) + " s to wait for lives";
    wait(0.1);
    return true;
}

// Only the first win of a level is recorded. With 17 attempts in all and 14 at the previous win,
// this level took 3. Moving attemptsBefore on also restarts the count that onLevel() checks before
// giving up.
void PlaythroughPlayer::recordWin(int level, int stars) {
    for (const PlaythroughLevel& done : tally_.perLevel)
        if (done.level == level) return;
    PlaythroughLevel entry;
    entry.level = level;
    entry.attempts = std::max(1, tally_.attempts - tally_.attemptsBefore);
    entry.stars = stars;
    // Both times are totals since the run began, not the time spent on this level.
    entry.playSeconds = controls_.playSeconds();
    entry.calendarSeconds = calendarSeconds();
    tally_.perLevel.push_back(entry);
    tally_.attemptsBefore = tally_.attempts;
    ++tally_.levelsWon;
}

}  // namespace runner
