/*
 * Offers a way on when a level has run out of moves: give up, buy moves with coins, or earn them
 * with a video. A choice that ends the dialog goes through closeThen, which sets closing_, plays
 * the closing frames, does the choice's work and then removes the dialog. Buying with too few
 * coins only opens the shop and leaves the dialog up. The board and the layer for new dialogs come
 * from the shared AnimationPool, and the video offer depends on two answers from SDKUtil.
 */
#include "level_ui/StepLayer.h"

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/anim/Timeline.h"
#include "engine/base/KeyValueStore.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "level_ui/DefeltLayer.h"
#include "level_ui/DialogParts.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/StoreKeys.h"
#include "rewards/ShopLayer.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/Fuhuo.csb";
constexpr float kIdleAfter = 0.75f;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
}  // namespace

StepLayer* StepLayer::createWithType(int type, const std::string& text) {
    return engine::createWith(new StepLayer(), [&](StepLayer& layer) { return layer.initWithType(type, text); });
}

StepLayer::~StepLayer() = default;

bool StepLayer::initWithType(int type, const std::string& text) {
    if (!BaseLayer::init()) return false;
    // The type and text go in before initUi, which picks the pictures and fills the goal label
    // from them.
    gameType = type;
    goalText = text;
    setName("StepLayer");
    initUi();
    return true;
}

// Fetched anew at each use rather than stored; it can be null, so callers test it.
BubbleClear* StepLayer::board() { return AnimationPool::getInstance()->board; }

// Follow-up dialogs go on the pool's host layer, or on this dialog's own parent when the pool has
// none. The result can still be null if there is neither.
engine::Node* StepLayer::host() const {
    if (engine::Layer* layer = AnimationPool::getInstance()->host) return layer;
    return getParent();
}

void StepLayer::initUi() {
    DialogParts::playSound("Sounds/sound_gameover.mp3");
    DialogParts::LoadedLayout loaded = DialogParts::loadLayout(kLayoutFile);
    layout = loaded.layout;
    timeline_ = loaded.timeline;
    if (layout) {
        addLayout(layout);
        playFrames(0, 45, false);
        // A choice made within the first 0.75 s sets closing_, and the idle loop then leaves the
        // closing frames alone.
        DialogParts::after(this, kIdleAfter, [this] {
            if (!closing_) playFrames(45, 160, true);
        });
        engine::Node* panel = DialogParts::child(layout, "Panel_1");
        giveUpButton = DialogParts::button(panel, "Button_1");
        offers_ = DialogParts::child(panel, "stepmain_1");
        buyButton = DialogParts::button(offers_, "Button_7");
        videoButton = DialogParts::button(offers_, "Button_2");
        if (gameType == 1) {
            DialogParts::setPicture(DialogParts::child(offers_, "wenzi"), "Youdidntreleaseenoughbirds.png");
        } else {
            DialogParts::setPicture(DialogParts::child(offers_, "wenzi"), "Youdidntgetenoughwater.png");
            DialogParts::setPicture(DialogParts::child(offers_, "xin-1"), "WaterIcon.png");
        }
        DialogParts::setText(DialogParts::child(offers_, "BitmapFontLabel_3"), goalText);
        CommonTool::attachButton(giveUpButton, [this] { onGiveUp(); });
        CommonTool::attachButton(buyButton, [this] { onBuyMoves(); });
        CommonTool::attachButton(videoButton, [this] { onWatchVideo(); });
    }
    // Asked after the buttons have been looked up, so even an immediate answer finds them in
    // place.
    SDKUtil::getInstance()->hasVideo(this, &StepLayer::hasVideoCallback, VIDEO_IN_LEVEL);
}

void StepLayer::onBaseTouchEnded() {
    // Without its layout the dialog has no buttons: a tap gives up, so the
    // level is never left frozen behind it.
    if (!layout) onGiveUp();
}

void StepLayer::playFrames(int from, int to, bool loop) {
    if (timeline_) timeline_->gotoFrameAndPlay(from, to, loop);
}

void StepLayer::hasVideoCallback(int available) {
    BubbleClear* level = board();
    // Both offers stay only if a video is available and this board has not used its video
    // continue. An answer of 1 with videoContinueUsed false returns here; an answer of 0, or 1
    // with the flag true, goes on to hide the button.
    if (available != 0 && !(level && level->videoContinueUsed)) return;
    // The video continue is gone: the coin offer takes the middle.
    if (videoButton) videoButton->setVisible(false);
    // The position is relative to offers_: a width of 600 puts the button at x 300.
    if (buyButton && offers_) buyButton->setPositionX(offers_->getContentSize().width / 2.f);
}

// closing_ is set here, so callers only test it. work runs while the dialog is still attached,
// which lets host() fall back on the parent.
void StepLayer::closeThen(std::function<void()> work) {
    closing_ = true;
    DialogParts::setTouchable(giveUpButton, false);
    DialogParts::setTouchable(videoButton, false);
    DialogParts::setTouchable(buyButton, false);
    playFrames(165, 190, false);
    DialogParts::after(this, kCloseDelay, [this, work = std::move(work)] {
        work();
        removeFromParent();
    });
}

void StepLayer::onGiveUp() {
    if (closing_) return;
    closeThen([this] {
        if (engine::Node* parent = host()) parent->addChild(DefeltLayer::create(), kLostDialogZ, kLostDialogTag);
    });
}

void StepLayer::onBuyMoves() {
    if (closing_) return;
    // A missing balance counts as 0, and a balance of exactly kPrice is enough.
    if (store().getIntegerForKey(StoreKey::Coin, 0) < kPrice) {
        // The dialog stays; the shop opens over it.
        if (engine::Node* parent = host()) parent->addChild(ShopLayer::createWithType(1), kShopZ, kShopTag);
        return;
    }
    closeThen([this] {
        // The balance is read again after the closing delay, so a change made in the meantime is
        // kept rather than overwritten.
        store().setIntegerForKey(StoreKey::Coin, store().getIntegerForKey(StoreKey::Coin, 0) - kPrice);
        continueLevel(false);
    });
}

void StepLayer::onWatchVideo() {
    if (closing_) return;
    // closing_ stays false while the video is requested, so the dialog remains open until
    // playVideoCallBack is called.
    SDKUtil::getInstance()->playVideo(this, &StepLayer::playVideoCallBack, VIDEO_IN_LEVEL);
}

// The reward is given here, not at the tap. closeThen sets closing_, so a repeated answer is
// ignored as well.
void StepLayer::playVideoCallBack() {
    // A late answer for a dialog already closed (a win took it away) gives nothing.
    if (closing_ || !isRunning()) return;
    SDKUtil::getInstance()->addUserEvent("video", "step");
    closeThen([this] { continueLevel(true); });
}

// Both paid and video continues end here and give the same kMoves.
void StepLayer::continueLevel(bool byVideo) {
    BubbleClear* level = board();
    if (!level) return;
    // Set, not added: the moves are 0 when the dialog opens.
    level->movesLeft = kMoves;
    if (level->movesLabel) CellArt::setLabelText(level->movesLabel, std::to_string(kMoves));
    if (level->currentBubble) level->currentBubble->setVisible(true);
    if (level->nextBubble) level->nextBubble->setVisible(true);
    // Only a video uses up the video continue. After buying with coins, the next dialog on this
    // board can still offer a video; after a video, hasVideoCallback hides that button.
    if (byVideo) level->videoContinueUsed = true;
}
