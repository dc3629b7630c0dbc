/*
 * Runs the lost-level dialog from its sound and failure report to the scene that replaces it.
 * initUi loads the layout, wires the buttons and plans the timed steps. The map button leaves
 * directly; both retries first pass offerLivesInstead and end in retryLevel, the video one only
 * after its call-back. leaving_ is set at the moment a way out is certain, and the handlers check
 * it, so later taps and late answers change nothing.
 */
#include "level_ui/DefeltLayer.h"

#include "app/GameLoadingScene.h"
#include "app/LoadingLayers.h"
#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "level_ui/DialogParts.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/LevelScene.h"
#include "progress/LifeLayer.h"
#include "progress/LifeSystem.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/defeltLayer.csb";
// At 60 frames a second the 45 opening frames last 0.75 seconds, so the idle loop takes over as
// they end.
constexpr float kIdleAfter = 0.75f;
}  // namespace

DefeltLayer* DefeltLayer::create() {
    return engine::createWith(new DefeltLayer(), [](DefeltLayer& layer) { return layer.init(); });
}

DefeltLayer::~DefeltLayer() = default;

bool DefeltLayer::init() {
    if (!BaseLayer::init()) return false;
    // Read before initUi, which reports the failure under this number; without a board it stays 0.
    if (BubbleClear* board = AnimationPool::getInstance()->board) level = board->levelNumber;
    setName("DefeltLayer");
    initUi();
    return true;
}

void DefeltLayer::initUi() {
    DialogParts::playSound("Sounds/Higher_Lose.mp3");
    SDKUtil::getInstance()->failLevel(level);

    DialogParts::LoadedLayout loaded = DialogParts::loadLayout(kLayoutFile);
    layout = loaded.layout;
    timeline_ = loaded.timeline;
    if (layout) {
        addLayout(layout);
        // The dialog hangs from the top of the screen.
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        // A visible height of 1136 and a layout 960 high give y = 176, which puts the spare space
        // below the dialog.
        layout->setPositionY(visible.height - layout->getContentSize().height);
        playFrames(0, 45, false);
        DialogParts::after(this, kIdleAfter, [this] {
            // Once the player is leaving, the idle loop is no longer started.
            if (!leaving_) playFrames(45, 160, true);
        });
        panel = DialogParts::child(layout, "Panel_1");
        mapButton = DialogParts::button(panel, "Button_1");
        retryButton = DialogParts::button(panel, "Button_4");
        videoRetryButton = DialogParts::button(panel, "Button_5");
        // A second to see the result before a tap can leave it.
        DialogParts::setTouchable(mapButton, false);
        DialogParts::setTouchable(retryButton, false);
        CommonTool::attachButton(mapButton, [this] { onMap(); });
        CommonTool::attachButton(retryButton, [this] { onRetry(); });
        CommonTool::attachButton(videoRetryButton, [this] { onVideoRetry(); });
    }

    DialogParts::after(this, kButtonsAfter, [this] {
        DialogParts::setTouchable(mapButton, true);
        DialogParts::setTouchable(retryButton, true);
        if (panel) {
            engine::Node* squirrel = CellArt::skeleton("Animations/songshu/skeleton.json", "Animations/songshu/skeleton.atlas", 1.f);
            squirrel->setScale(1.5f);
            // Without the plate the squirrel stands 100 above the panel's origin instead of 100
            // above the plate.
            engine::Vec2 at = {0, 0};
            if (engine::Node* plate = DialogParts::child(panel, "stepmain_1")) at = plate->getPosition();
            squirrel->setPosition(at.x, at.y + 100.f);
            panel->addChild(squirrel, 2);
            CellArt::playSkeleton(squirrel, 0, "ku", true);
        }
        SDKUtil::getInstance()->addNativeEvent(NATIVE_DEFEAT);
    });
    // Asked after the buttons are looked up, so the answer finds them however soon it comes.
    SDKUtil::getInstance()->hasVideo(this, &DefeltLayer::hasVideoCallback, VIDEO_IN_LEVEL);
}

void DefeltLayer::onBaseTouchEnded() {
    // Without its layout there are no buttons: a tap goes back to the map.
    if (!layout) onMap();
}

void DefeltLayer::playFrames(int from, int to, bool loop) {
    if (timeline_) timeline_->gotoFrameAndPlay(from, to, loop);
}

// Any answer other than 1 hides the video button and moves the plain retry to the middle of the
// panel.
void DefeltLayer::hasVideoCallback(int available) {
    if (available == 1) return;
    if (videoRetryButton) videoRetryButton->setVisible(false);
    if (retryButton && panel) retryButton->setPositionX(panel->getContentSize().width / 2.f);
}

void DefeltLayer::onMap() {
    if (leaving_) return;
    leaving_ = true;
    DialogParts::playSound("Sounds/targetUp.mp3");
    addChild(LoadingLayers::createWithType(LOADING_CLOSE, DialogParts::sectionIndex(level)), kCurtainZ);
    // The wait gives the curtain its second before the scene changes. The work captures nothing of
    // this layer and uses only the shared instances.
    DialogParts::after(this, kLeaveAfter, [] {
        SDKUtil::getInstance()->addInterstitialEvent(INTERS_LEAVE_LEVEL);
        SDKUtil::getInstance()->hideNative(NATIVE_DEFEAT);
        engine::Director::getInstance().replaceScene(LevelScene::createSceneWithType(LEVEL_TYPE_BACK, 0));
    });
}

// False means a life is available and the caller goes on. The button passed in is the one to block
// during the 0.4 second wait, not always the one the player tapped: onRetry passes the map button.
bool DefeltLayer::offerLivesInstead(engine::Button* pressed) {
    if (LifeSystem::getInstance()->canStartLevel()) return false;
    DialogParts::setTouchable(pressed, false);
    DialogParts::after(this, kLivesDialogAfter, [this, pressed] {
        // Touchable again for when the player comes back with a life.
        DialogParts::setTouchable(pressed, true);
        LifeLayer* lives = LifeLayer::create();
        if (!lives) return;
        // Both flags are set before the dialog joins the tree.
        lives->fromLevel = true;
        lives->fromDefeat = true;
        engine::Node* host = AnimationPool::getInstance()->host;
        if (!host) host = getParent();
        if (host) host->addChild(lives, kLivesDialogZ);
    });
    return true;
}

// leaving_ stays false when the lives dialog opens, so the player can come back from it and press
// retry again.
void DefeltLayer::onRetry() {
    if (leaving_) return;
    SDKUtil::getInstance()->hideNative(NATIVE_DEFEAT);
    // The map button waits while the lives dialog opens.
    if (offerLivesInstead(mapButton)) return;
    retryLevel(false);
}

void DefeltLayer::onVideoRetry() {
    if (leaving_) return;
    SDKUtil::getInstance()->hideNative(NATIVE_DEFEAT);
    // Lives are checked before the video, so nobody watches one and then finds the level closed
    // for want of a life.
    if (offerLivesInstead(videoRetryButton)) return;
    // leaving_ is not set yet: if the video brings no call-back, the other buttons still work.
    SDKUtil::getInstance()->playVideo(this, &DefeltLayer::playVideoCallBack, VIDEO_IN_LEVEL);
}

void DefeltLayer::playVideoCallBack() {
    // A late answer after the player left the level gives nothing.
    if (leaving_ || !isRunning()) return;
    SDKUtil::getInstance()->hideNative(NATIVE_DEFEAT);
    SDKUtil::getInstance()->addUserEvent("video", "replay");
    retryLevel(true);
}

void DefeltLayer::retryLevel(bool extraSteps) {
    leaving_ = true;
    addChild(LoadingLayers::createWithType(LOADING_CLOSE, DialogParts::sectionIndex(level)), kCurtainZ);
    // A copy, so the delayed work does not read this layer.
    const int again = level;
    DialogParts::after(this, kLeaveAfter, [again, extraSteps] {
        // The life is taken as the scene changes, not at the tap: if this layer goes away during
        // the wait, no life is spent.
        LifeSystem::getInstance()->addLife(-1);
        engine::Director::getInstance().replaceScene(GameLoadingScene::createSceneWithLevel(again));
        // The new attempt's board clears the flag and adds three moves.
        if (extraSteps) AnimationPool::getInstance()->extraSteps = true;
    });
}
