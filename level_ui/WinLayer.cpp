// The win dialog's set-up, presentation, score count-up and continue button.
// Storing the result is in WinLayerResult.cpp.
#include "level_ui/WinLayer.h"

#include <string>

#include "board/JumpToLevelScene.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "level_ui/DialogParts.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/WinLayer.csb";
constexpr float kIdleAfterRepeat = 1.4f;
constexpr float kLightTurnSeconds = 5.0f;

/// The timeline's end, the little star's hiding time and the second stage's
/// start for 1, 2 and 3 stars (no little star is hidden for 3).
struct StarShow {
    int lastFrame;
    float littleStarHiddenAt;
    float repeatAt;
};
// Indexed by the number of stars shown less one. The 0 in the last row is never read, because
// showAction() hides a sparkle only below three stars.
constexpr StarShow kStarShows[3] = {{80, 1.4f, 1.5f}, {100, 1.7f, 2.0f}, {190, 0.f, 3.1f}};
}  // namespace

WinLayer* WinLayer::createWithLevel(int level) {
    return engine::createWith(new WinLayer(), [level](WinLayer& layer) {
        layer.birdsSaved = layer.droppedCount = layer.colourOneBurst = 0;
        layer.resultStored = false;
        return layer.initWithLevel(level);
    });
}

WinLayer::~WinLayer() = default;

// Only builds the dialog and leaves its parts hidden; showAction() starts everything that moves. A
// missing layout is no failure here: the dialog is still created, with its node pointers null.
bool WinLayer::initWithLevel(int l) {
    if (!engine::Layer::init()) return false;
    level = l;
    setName("WinLayer");
    initUi();
    return true;
}

void WinLayer::initUi() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    DialogParts::LoadedLayout loaded = DialogParts::loadLayout(kLayoutFile);
    layout = loaded.layout;
    timeline_ = loaded.timeline;
    if (!layout) return;
    // Drawn for 800 x 1280 and centred vertically for the screen's width.
    addChild(layout, kLayoutZ);
    // The drawn height follows the width at 1280 / 800 = 1.6. On a 720 x 1280 screen it is 1152,
    // so y = 64; on a wider shape such as 800 x 1200 y is -40 and the layout overhangs equally at
    // top and bottom.
    layout->setPosition(0, (visible.height - visible.width * 1280.f / 800.f) / 2.f);

    squirrel = CellArt::skeleton("Animations/songshu/skeleton.json", "Animations/songshu/skeleton.atlas", 1.f);
    squirrel->setScale(1.f);
    squirrel->setPosition(300, 1030);
    layout->addChild(squirrel, -1);
    CellArt::playSkeleton(squirrel, 0, "gaoxing", true);

    engine::Node* stage = DialogParts::child(layout, "Panel_2");
    light = DialogParts::child(stage, "WinLight_12");
    littleStar = DialogParts::child(stage, "WinLittleStar_11");
    bigStars[0] = DialogParts::child(stage, "startStar1_18");
    // In the order they are earned: a second star adds "startStar3_20".
    bigStars[1] = DialogParts::child(stage, "startStar3_20");
    bigStars[2] = DialogParts::child(stage, "startStar2_19");
    for (int i = 0; i < 3; ++i) smallStars[i] = DialogParts::child(stage, ("littlestar_" + std::to_string(i + 1)).c_str());
    buttonPanel = DialogParts::child(stage, "Panel_1");
    scorePlate = DialogParts::child(buttonPanel, "winbg_1");
    continueButton = DialogParts::button(buttonPanel, "Button_4");

    // These come back in two stages: showAction() shows the big stars, the score plate and the
    // panel, showRepeat() the light, the little star, the squirrel and the button. The button is
    // hidden on its own because its panel appears earlier.
    for (engine::Node* node : {light, littleStar, bigStars[0], bigStars[1], bigStars[2], squirrel, scorePlate, buttonPanel,
                               static_cast<engine::Node*>(continueButton)})
        if (node) node->setVisible(false);

    if (scorePlate) {
        scoreLabel = CellArt::bitmapLabel("0", "fonts/fontt.fnt");
        const engine::Size plate = scorePlate->getContentSize();
        scoreLabel->setAnchorPoint({0.5f, 0.5f});
        scoreLabel->setPosition(plate.width / 2.f, plate.height / 2.f);
        scoreLabel->setScale(0.5f);
        scorePlate->addChild(scoreLabel);
    }
    CommonTool::attachButton(continueButton, [this] { onContinue(); });
}

void WinLayer::playFrames(int from, int to, bool loop) {
    if (timeline_) timeline_->gotoFrameAndPlay(from, to, loop);
}

// stars and finalScore must be set before this call: the stars choose the frames and delays here,
// and the counting in update() runs towards the score.
void WinLayer::showAction() {
    engine::AudioEngine::getInstance().stopBackgroundMusic();
    DialogParts::playSound("Sounds/WinEff.mp3");
    for (engine::Node* node : {bigStars[0], bigStars[1], bigStars[2], scorePlate, buttonPanel})
        if (node) node->setVisible(true);

    // Clamped to 1..3, which keeps the table and array indexes below in range: 0 stars are
    // presented as one, 5 as three.
    const int shown = stars < 1 ? 1 : (stars > 3 ? 3 : stars);
    // The stars not earned, and their sparkles, never show.
    for (int i = shown; i < 3; ++i) {
        if (bigStars[i]) bigStars[i]->setVisible(false);
        if (smallStars[i]) smallStars[i]->setVisible(false);
    }
    const StarShow& show = kStarShows[shown - 1];
    playFrames(0, show.lastFrame, false);
    if (shown < 3) {
        // The sparkle of the last star shown. With two stars this is smallStars[1], hidden after
        // 1.7 s, while smallStars[2] went in the loop above.
        engine::Node* sparkle = smallStars[shown - 1];
        DialogParts::after(this, show.littleStarHiddenAt, [sparkle] {
            if (sparkle) sparkle->setVisible(false);
        });
    }
    DialogParts::after(this, show.repeatAt, [this] { showRepeat(); });

    const char* starSounds[3] = {"Sounds/popup_star1.mp3", "Sounds/popup_star2.mp3", "Sounds/popup_star3.mp3"};
    // The sounds follow each other at 1.0, 1.25 and 1.5 s, one for each star shown.
    for (int i = 0; i < shown; ++i)
        DialogParts::after(this, 1.f + 0.25f * i, [sound = starSounds[i]] { DialogParts::playSound(sound); });

    shownScore = 0;
    scheduleUpdate();
    // Read before showRepeat() flips the toggle, so the interstitial is loaded in the same win
    // that gets the task strip from reset().
    if (CommonTool::getInstance()->getWinAdToggle() == 1) SDKUtil::getInstance()->loadInterstitial(INTERS_WIN);
}

// Plays frames 190 to 270 once, then after 1.4 s loops 280 to 400 and reveals the button. The
// advert toggle is flipped at once, not after that wait, so it already holds its new value when
// the player can continue.
void WinLayer::showRepeat() {
    playFrames(190, 270, false);
    DialogParts::after(this, kIdleAfterRepeat, [this] {
        // After continue the closing frames are playing; starting the loop now would replace them
        // and bring the hidden nodes back.
        if (continued_) return;
        playFrames(280, 400, true);
        if (light) {
            light->setVisible(true);
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(kLightTurnSeconds, 360.f)));
        }
        for (engine::Node* node : {littleStar, squirrel, static_cast<engine::Node*>(continueButton)})
            if (node) node->setVisible(true);
        // Without its layout there is no button to wait for.
        if (!continueButton) onContinue();
    });
    // Wins alternate between a native advert on this dialog and the task
    // strip with an interstitial.
    CommonTool& tool = *CommonTool::getInstance();
    // The value left here also tells onContinue() what to clean up: 1 means this win added the
    // native advert, 0 means it did not.
    if (tool.getWinAdToggle() != 0) {
        tool.setWinAdToggle(0);
    } else {
        SDKUtil::getInstance()->addNativeEvent(NATIVE_WIN);
        tool.setWinAdToggle(1);
    }
}

// The step grows with the number so that large scores don't take long: from 0 by tens to 100, by
// hundreds to 1000, then by thousands. That is 10 + 9 = 19 updates to reach 1000.
int WinLayer::nextShownScore(int shown) {
    if (shown <= 99) return shown + 10;
    if (shown <= 999) return shown + 100;
    return shown + 1000;
}

void WinLayer::update(float) {
    // The test is strict, so the count has to pass the score before it stops. For 2500 the label
    // shows 1000, 2000, 3000, then 2500; for exactly 1000 it shows 1000, 2000, then 1000 again.
    if (shownScore > finalScore) {
        // The last step overshot for one frame; the exact score stays.
        CellArt::setLabelText(scoreLabel, std::to_string(finalScore));
        unscheduleUpdate();
        return;
    }
    shownScore = nextShownScore(shownScore);
    CellArt::setLabelText(scoreLabel, std::to_string(shownScore));
}

void WinLayer::onContinue() {
    // Runs once only; a second call would queue another scene change.
    if (continued_) return;
    continued_ = true;
    if (squirrel) squirrel->setVisible(false);
    if (light) light->runAction(engine::ScaleTo::create(0.5f, 0.f));
    if (littleStar) littleStar->setVisible(false);
    playFrames(420, 485, false);
    DialogParts::setTouchable(continueButton, false);
    const float whoosh[3] = {0.3f, 0.5f, 0.75f};
    // One whoosh for each star, so two stars sound at 0.3 and 0.5 s. The bound of 3 protects the
    // delay array from a larger star count.
    for (int i = 0; i < 3 && i < stars; ++i)
        DialogParts::after(this, whoosh[i], [] { DialogParts::playSound("Sounds/sou.mp3"); });
    // Copied into locals so that the delayed work below needs nothing from this dialog. The wait
    // of 1.08 s lets the last whoosh, at 0.75 s, start before the scene is replaced.
    const LEVEL_TYPE type = returnType;
    const int earned = stars;
    DialogParts::after(this, kLeaveAfter, [type, earned] {
        // The toggle was flipped in showRepeat(), so non-zero here means the native advert was
        // added during this win and must be taken down before leaving.
        if (CommonTool::getInstance()->getWinAdToggle() != 0) SDKUtil::getInstance()->hideNative(NATIVE_WIN);
        engine::Director::getInstance().replaceScene(JumpToLevelScene::createSceneWithType(type, earned));
    });
}
