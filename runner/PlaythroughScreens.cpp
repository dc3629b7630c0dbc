// What the playthrough's player does on each screen and dialog.
#include <algorithm>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "engine/base/KeyValueStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "level_ui/BaseLayer.h"
#include "progress/LevelScene.h"
#include "progress/LifeSystem.h"
#include "progress/StoreKeys.h"
#include "runner/PlaythroughPlayer.h"
#include "tools/bot/LevelBot.h"

namespace runner {

namespace {

// The map's full-screen panel that swallows touches while a scripted
// sequence (an unlock, a first showing) runs.
constexpr int kBlockingTag = 999;
// The title's play button grows in during its first 1.7 s.
constexpr double kTitleSettle = 2.0;
// The map is idle when no dialog has shown for this long.
constexpr double kMapIdleSeconds = 4.0;
// The defeat dialog's buttons wake after a second.
constexpr double kDefeatSettle = 1.2;
// The daily reward claims 1.5 s after it opens, its reward shows 1.5 s later.
constexpr double kDailySettle = 4.0;
// The reels turn for about four seconds, then the reward shows.
constexpr double kSpinSettle = 8.0;
constexpr int kMovesPrice = 250;
// The win's continue takes the player away in about a second; a continue
// still there later is tapped again (and counted, so that a dead one shows).
constexpr double kRetapSeconds = 5.0;
// A level lost this often in a row ends the run: the player gives up.
constexpr int kMaxAttempts = 60;

int storedInt(const char* key, int fallback) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(key, fallback);
}

bool enabled(const engine::Node* node) {
    auto* widget = dynamic_cast<const engine::Widget*>(node);
    return widget && widget->isEnabled() && widget->isTouchEnabled();
}

}  // namespace

static bool rewardShowing(engine::Node& root);

void PlaythroughPlayer::onTitle() {
    engine::Scene* scene = PlaythroughControls::scene();
    if (sceneEntered_) {
        titleSince_ = controls_.playSeconds();
        titleTapped_ = false;
        goingHome_ = false;
        sessionDay_ = today();
        ++tally_.titleVisits;
    }
    if (!titleTapped_ && controls_.playSeconds() - titleSince_ >= kTitleSettle) {
        engine::Node* play = PlaythroughControls::findOne("Button_1", scene);
        if (play && tapNode(*play)) titleTapped_ = true;
    }
    wait(0.25);
}

void PlaythroughPlayer::onMap(engine::Node& layer) {
    if (engine::Node* dialog = topDialog(layer)) {
        mapIdleSince_ = -1;
        if (std::string(dialog->getTypeName()) != "SpinLayer") spunIn_ = nullptr;
        onMapDialog(*dialog, dialog->getTypeName());
        return;
    }
    shownDialog_ = nullptr;
    spunIn_ = nullptr;
    if (layer.getChildByTag(kBlockingTag)) {
        mapIdleSince_ = -1;
        wait(0.25);
        return;
    }
    if (mapIdleSince_ < 0) mapIdleSince_ = controls_.playSeconds();
    if (controls_.playSeconds() - mapIdleSince_ < kMapIdleSeconds) {
        wait(0.25);
        return;
    }
    if (goalWon()) {
        reached_ = true;
        ended_ = true;
        return;
    }
    auto* map = dynamic_cast<LevelScene*>(&layer);
    // A new calendar day: the player comes back through the title, where the
    // day's reward waits on the way to the map.
    if (today() != sessionDay_ && map && map->uiLayout) {
        if (engine::Node* settings = map->uiLayout->getChildByName("Button_1"); settings && settings->isVisible()) {
            goingHome_ = true;
            mapIdleSince_ = -1;
            tapNode(*settings);
            wait(0.5);
            return;
        }
    }
    // The day's free spin.
    if (today() != lastSpinDay_ && map && map->spinButton && map->spinButton->isVisibleInTree()) {
        lastSpinDay_ = today();
        mapIdleSince_ = -1;
        tapNode(*map->spinButton);
        wait(0.5);
        return;
    }
    const int level = nextLevel();
    engine::Node* button = PlaythroughControls::findOne("LevelsButton_" + std::to_string(level) + "/Button_40");
    if (!button) {
        lastAction_ = "looked for the button of level " + std::to_string(level) + " on the map and found none";
        wait(0.5);
        return;
    }
    mapIdleSince_ = -1;
    tapNode(*button);
    wait(0.5);
}

void PlaythroughPlayer::onMapDialog(engine::Node& dialog, const std::string& type) {
    const double age = dialogAge(dialog);
    if (type == "StartLayer") {
        if (goalWon()) {
            reached_ = true;
            ended_ = true;
            return;
        }
        if (age < 1.0) return wait(0.25);
        // A new day's reward and free spin come first: the dialog is closed
        // to reach them on the map.
        if (today() != sessionDay_ || today() != lastSpinDay_) {
            tapIn(&dialog, "Panel_1/Button_1");
            return wait(0.5);
        }
        if (actedOn_ == &dialog) return wait(0.25);  // the level is loading
        if (waitForLives()) return;
        if (tapIn(&dialog, "Panel_1/Button_4")) {
            actedOn_ = &dialog;
            playingLevel_ = nextLevel();
        }
        return wait(0.5);
    }
    if (type == "DailyLayer") {
        // Day six and seven show their rewards one after another over the
        // dialog, each taking every touch while it shows.
        if (age < kDailySettle || rewardShowing(dialog)) return wait(0.25);
        tapIn(&dialog, "DailyScene/Panel_1/Button_1");
        return wait(0.5);
    }
    if (type == "SpinLayer") return onSpin(dialog);
    if (type == "TaskLayer") return onTasks(dialog);
    if (type == "GetRewardLayers") return wait(0.25);  // goes by itself
    if (age < 0.8) return wait(0.25);
    if (type == "LifeLayer") {
        tapIn(&dialog, "Panel_1/Button_1");
    } else if (type == "GuangGaoLayer" || type == "GuangGaoVideoLayer") {
        tapIn(&dialog, "Panel_1/guanbi");
    } else if (type == "SetLayer") {
        tapIn(&dialog, goingHome_ ? "Panel_2/Button_10" : "Panel_2/Button_1");
    } else {
        // The shop, the rating and whatever else closes with its first button.
        tapIn(&dialog, "Panel_1/Button_1");
    }
    wait(0.5);
}

void PlaythroughPlayer::onSpin(engine::Node& dialog) {
    const double age = dialogAge(dialog);
    if (age < 1.0) return wait(0.25);
    if (engine::Node* noGift = PlaythroughControls::findOne("no_gift/Button_3", &dialog)) {
        tapNode(*noGift);
        return wait(0.5);
    }
    if (engine::Node* offer = PlaythroughControls::findOne("Choujiangshiping/Panel_1", &dialog)) {
        tapNode(*offer);
        return wait(0.5);
    }
    engine::Node* spinButton = PlaythroughControls::findOne("Laohuji/Panel_1/Button_1", &dialog);
    if (spunIn_ != &dialog && spinButton && enabled(spinButton)) {
        if (tapNode(*spinButton)) {
            spunIn_ = &dialog;
            spunAt_ = controls_.playSeconds();
            lastSpinDay_ = today();
            ++tally_.spins;
        }
        return wait(0.5);
    }
    if (spunIn_ == &dialog && controls_.playSeconds() - spunAt_ < kSpinSettle) return wait(0.25);
    for (engine::Node* child : dialog.getChildren())
        if (child->isVisible() && std::string(child->getTypeName()) == "GetRewardLayers") return wait(0.25);
    tapIn(&dialog, "Laohuji/Panel_1/Button_5");
    wait(0.5);
}

void PlaythroughPlayer::onTasks(engine::Node& dialog) {
    if (dialogAge(dialog) < 1.0) return wait(0.25);
    for (const char* prefix : {"task_", "achievement_"}) {
        for (engine::Node* row : PlaythroughControls::findByPrefix(dialog, prefix)) {
            engine::Node* claim = PlaythroughControls::findOne("ShopBan_16/Button_11_0", row);
            if (claim && enabled(claim)) {
                tapNode(*claim);
                return wait(1.0);
            }
        }
    }
    tapIn(&dialog, "Renwu/Panel_1/Button_1");
    wait(0.5);
}

void PlaythroughPlayer::onLevel() {
    AnimationPool* pool = AnimationPool::getInstance();
    BubbleClear* board = pool->board;
    if (closeGuide()) return wait(0.25);
    if (board && sceneEntered_) {
        ++tally_.attempts;
        playingLevel_ = board->levelNumber;
        if (tally_.attempts - tally_.attemptsBefore > kMaxAttempts) {
            stuck("level " + std::to_string(board->levelNumber) + " lost " + std::to_string(kMaxAttempts) +
                  " times in a row; the player gives up");
            return;
        }
    }
    if (pool->host) {
        if (engine::Node* dialog = topDialog(*pool->host)) {
            const std::string type = dialog->getTypeName();
            if (type != "TargetLayer") return onLevelDialog(*dialog, type);
        } else {
            shownDialog_ = nullptr;
        }
    }
    if (engine::Node* win = PlaythroughControls::findOne("WinLayer"); win && board && board->won) return onWin(*win);
    if (board && !board->won && bot::LevelBot::readyForShot(*board) && board->movesLeft > 0) return playLevel();
    wait(0.1);
}

void PlaythroughPlayer::playLevel() {
    int frames = 0;
    bot::BotSettings settings;
    if (modelPlayer_) {
        // Each attempt is a new game for the player: its own stream of
        // habits, fixed by the run's seed.
        settings.player = bot::Player::Model;
        settings.seed = seed_ * 7919u + ++attempts_;
    }
    bot::LevelBot player(settings);
    bot::BotResult result = player.play([&] {
        controls_.advance(1.0 / HeadlessDriver::kFramesPerSecond);
        tally_.sampleStore();
        // A tutorial page may open in the middle of play; the player closes it.
        if (++frames % 6 == 0) closeGuide();
    });
    lastAction_ = "played level " + std::to_string(result.level) + (result.won ? ": won" : ": not won") +
                  (result.error.empty() ? "" : " (" + result.error + ")");
    if (result.won) recordWin(result.level, result.stars);
}

void PlaythroughPlayer::onLevelDialog(engine::Node& dialog, const std::string& type) {
    const double age = dialogAge(dialog);
    if (type == "GetRewardLayers") return wait(0.25);
    if (type == "StepLayer") {
        if (age < 1.0) return wait(0.25);
        if (actedOn_ == &dialog) return wait(0.25);  // closing
        if (storedInt(StoreKey::Coin, 0) >= kMovesPrice) {
            if (tapIn(&dialog, "stepmain_1/Button_7")) ++tally_.movesBought;
        } else {
            tapIn(&dialog, "Panel_1/Button_1");
        }
        actedOn_ = &dialog;
        return wait(0.7);
    }
    if (type == "DefeltLayer") {
        if (countedDefeat_ != &dialog) {
            countedDefeat_ = &dialog;
            ++tally_.defeats;
        }
        if (age < kDefeatSettle || actedOn_ == &dialog) return wait(0.25);
        if (waitForLives()) return;
        if (tapIn(&dialog, "Panel_1/Button_4")) actedOn_ = &dialog;
        return wait(0.5);
    }
    if (age < 0.8) return wait(0.25);
    if (type == "LifeLayer") {
        if (waitForLives()) return;
        tapIn(&dialog, "Panel_1/Button_1");
    } else if (type == "SetLayer") {
        tapIn(&dialog, "Panel_2/Button_1");
    } else {
        tapIn(&dialog, "Panel_1/Button_1");
    }
    wait(0.5);
}

static bool rewardShowing(engine::Node& root) {
    for (engine::Node* child : root.getChildren()) {
        if (!child->isVisible()) continue;
        if (std::string(child->getTypeName()) == "GetRewardLayers" || rewardShowing(*child)) return true;
    }
    return false;
}

void PlaythroughPlayer::onWin(engine::Node& win) {
    // A reward being shown takes every touch until it goes by itself.
    if (engine::Scene* scene = PlaythroughControls::scene(); scene && rewardShowing(*scene)) return wait(0.25);
    // Task cards that can be claimed on the win strip are claimed first.
    for (const char* prefix : {"task_", "achievement_"}) {
        for (engine::Node* card : PlaythroughControls::findByPrefix(win, prefix)) {
            engine::Node* claim = PlaythroughControls::findOne(std::string(card->getName()) + "/Button_1", &win);
            if (claim && enabled(claim)) {
                tapNode(*claim);
                return wait(0.5);
            }
        }
    }
    if (engine::Node* next = PlaythroughControls::findOne("Panel_1/Button_4", &win);
        next && enabled(next) && (actedOn_ != &win || controls_.playSeconds() - actedAt_ > kRetapSeconds)) {
        if (tapNode(*next)) {
            actedOn_ = &win;
            actedAt_ = controls_.playSeconds();
        }
        return wait(0.5);
    }
    wait(0.25);
}

}  // namespace runner
