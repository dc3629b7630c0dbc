// What the map's top bar shows and keeps up to date: coins, lives and their
// countdown, the spin's countdown and wiggle, and the badges.
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextBMFont.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/GlobalSchedule.h"
#include "progress/LevelScene.h"
#include "progress/LevelSceneParts.h"
#include "progress/LifeSystem.h"
#include "progress/MapBadges.h"
#include "progress/StoreKeys.h"

namespace MapParts {

int currentLevel() { return store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault); }

// A setting that was never stored counts as on; the music below follows the same rule.
void playSound(const char* path) {
    if (store().getBoolForKey(StoreKey::soundOn, true)) engine::AudioEngine::getInstance().playEffect(path);
}

void resumeMusic() {
    if (store().getBoolForKey(StoreKey::musicOn, true)) engine::AudioEngine::getInstance().resumeBackgroundMusic();
}

}  // namespace MapParts

using namespace MapParts;

namespace {

// The format must take two ints, minutes and then seconds. Minutes aren't turned into hours, so
// 3725 s gives 62:05, and the size passed to snprintf cuts off anything longer than the buffer.
std::string clock(const char* format, int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, format, seconds / 60, seconds % 60);
    return text;
}

// Accepts either kind of text node, as the layouts use both. A null or any other node matches
// neither cast and is left alone.
void setText(engine::Node* node, const std::string& text) {
    if (auto* bm = dynamic_cast<engine::TextBMFont*>(node)) bm->setString(text);
    else if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}

/// A badge on a button showing a count; hidden below 1.
void showBadge(engine::Node* button, const char* badgeName, const char* labelName, int count) {
    // A missing button or badge ends the call quietly. The text is written even when the badge is
    // hidden.
    engine::Node* badge = button ? button->getChildByName(badgeName) : nullptr;
    if (!badge) return;
    badge->setVisible(count >= 1);
    setText(badge->getChildByName(labelName), std::to_string(count));
}

}  // namespace

void LevelScene::lifeJump(float) {
    refreshLives();
    refreshSpin();
}

// There are three cases: with isTimeOne false, the time left of the unlimited period and "f" in
// place of a number; with timeNow at 0, the full sign and no countdown; otherwise the time to the
// next life. The sign is hidden first so that only the second case shows it.
void LevelScene::refreshLives() {
    LifeSystem* lives = LifeSystem::getInstance();
    if (fullSign) fullSign->setVisible(false);
    if (!lives->isTimeOne) {
        if (livesCountdown) {
            livesCountdown->setVisible(true);
            livesCountdown->setString(clock("%2d:%02d", lives->unlimitedPeriod - lives->timeNow));
        }
        if (livesLabel) livesLabel->setString("f");
        return;
    }
    if (lives->timeNow == 0) {
        if (livesCountdown) livesCountdown->setVisible(false);
        if (fullSign) fullSign->setVisible(true);
    } else if (livesCountdown) {
        livesCountdown->setVisible(true);
        // timeNow counts up, so the rest is shown: an interval of 1800 with 600 s passed reads
        // 20:00.
        livesCountdown->setString(clock("%2d:%02d", lives->lifeInterval - lives->timeNow));
    }
    if (livesLabel) livesLabel->setString(std::to_string(lives->getLife()));
}

// spinReady remembers the state of the last call, so the wiggle starts and stops only when the
// state changes. closingStep reads it too, to choose between the spin and the start dialog.
void LevelScene::refreshSpin() {
    playSeconds = GlobalSchedule::getPlayTimes();
    engine::Node* plate = spinButton ? spinButton->getChildByName("daojishi") : nullptr;
    engine::Node* countdown = spinButton ? spinButton->getChildByName("BitmapFontLabel_2") : nullptr;
    if (playSeconds < kSpinSeconds) {
        if (plate) plate->setVisible(true);
        if (countdown) {
            countdown->setVisible(true);
            setText(countdown, clock("%02d:%02d", kSpinSeconds - playSeconds));
        }
        // Stopping the wiggle leaves the button at whatever size and angle it had reached, so both
        // are put back by hand.
        if (spinReady) {
            spinReady = false;
            if (spinButton) {
                spinButton->stopAllActions();
                spinButton->setScale(1);
                spinButton->setRotation(0);
            }
        }
        return;
    }
    if (plate) plate->setVisible(false);
    if (countdown) countdown->setVisible(false);
    if (spinReady) return;
    // Without this flag each tick would add another endless action to the button. One round of the
    // wiggle takes 1 + 1 + 0.1 + 0.1 = 2.2 s.
    spinReady = true;
    if (spinButton) {
        spinButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(1, 1.2f), engine::ScaleTo::create(1, 1.0f), engine::RotateTo::create(0.1f, 20),
             engine::RotateTo::create(0.1f, 0)})));
    }
}

void LevelScene::reflashTishi() {
    showBadge(uiButton("Button_9"), "tishi1", "BitmapFontLabel_1", MapBadges::claimableTasks());
    showBadge(uiButton("Button_6"), "tishi2", "BitmapFontLabel_3", MapBadges::claimableAchievements());
    // Shows how many of three are left: 1 watched gives 2, while 3 or more give 0 or less, which
    // hides the badge.
    showBadge(uiButton("Button_11"), "tishi3", "BitmapFontLabel_4", 3 - store().getIntegerForKey(StoreKey::watchTimes, 0));
}

void LevelScene::coinChange() {
    if (coinLabel) coinLabel->setString(std::to_string(store().getIntegerForKey(StoreKey::Coin, 0)));
}

// The button is hidden before the question is asked, so it stays away until hasVideoCallback
// brings it back.
void LevelScene::buttonsShow() {
    if (engine::Button* video = uiButton("Button_11")) video->setVisible(false);
    SDKUtil::getInstance()->hasVideo(this, &LevelScene::hasVideoCallback, VIDEO_SPIN);
}

void LevelScene::hasVideoCallback(int result) {
    if (result != 1) return;
    const int c = store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefaultOne);
    // A result of 1 isn't enough by itself: the stored level must have reached 6 and the video
    // must be ready. In the other cases the button stays hidden.
    if (c >= 6 && CommonTool::getInstance()->isVideoReady()) {
        if (engine::Button* video = uiButton("Button_11")) video->setVisible(true);
    }
}
