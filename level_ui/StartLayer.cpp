/*
 * Shows the start dialog of a level and carries out the one choice the player makes in it.
 * Creation stores the level, builds the layout and connects the buttons, while the timeline goes
 * from its opening frames to an idle loop. Either choice sets leaving_, which shuts out a second
 * choice and stops the idle loop from starting late. Follow-up dialogs are added to this one's
 * parent just before it removes itself, whereas a started level replaces the whole scene.
 */
#include "level_ui/StartLayer.h"

#include <cstdio>

#include "app/GameLoadingScene.h"
#include "app/LoadingLayers.h"
#include "board/LevelFiles.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "level_ui/DialogParts.h"
#include "progress/CommonTool.h"
#include "progress/LifeLayer.h"
#include "progress/LifeSystem.h"
#include "rewards/GuangGaoLayer.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/StartLayer.csb";
constexpr float kIdleAfter = 2.0f;
// One chance in about five that closing the dialog offers an advert.
constexpr int kAdvertOfferBelow = 20;
}  // namespace

StartLayer* StartLayer::createWithLevel(int level) {
    return engine::createWith(new StartLayer(), [level](StartLayer& layer) { return layer.initWithLevel(level); });
}

StartLayer::~StartLayer() = default;

bool StartLayer::initWithLevel(int level) {
    if (!BaseLayer::init()) return false;
    // Set before initUi, which prints the number and reads the goal of this level.
    level_ = level;
    setName("StartLayer");
    initUi();
    return true;
}

void StartLayer::initUi() {
    DialogParts::playSound("Sounds/targetdown.mp3");
    DialogParts::LoadedLayout loaded = DialogParts::loadLayout(kLayoutFile);
    layout_ = loaded.layout;
    timeline_ = loaded.timeline;
    if (!layout_) return;  // a tap anywhere closes it (onBaseTouchEnded)
    addLayout(layout_);
    playFrames(0, 105, false);
    // The loop begins 2 s after opening. If the player chooses sooner, the check keeps it from
    // replacing the closing frames 260 to 285.
    DialogParts::after(this, kIdleAfter, [this] {
        if (!leaving_) playFrames(120, 240, true);
    });

    engine::Node* panel = DialogParts::child(layout_, "Panel_1");
    playButton_ = DialogParts::button(panel, "Button_4");
    closeButton_ = DialogParts::button(panel, "Button_1");

    if (engine::Node* badge = DialogParts::child(panel, "starLevel_1")) {
        char text[16];
        // The longest int takes 11 characters plus the terminator, so 16 bytes hold every level
        // number.
        std::snprintf(text, sizeof text, "%d", level_);
        if (engine::Label* number = engine::Label::createWithBMFont("fonts/fonttt.fnt", text)) {
            number->setScale(0.8f);
            number->setPosition(110, 90);
            number->setRotation(-30);
            badge->addChild(number);
        }
    }
    // Goal type 1 swaps in the bird pictures; every other value leaves the layout as it was
    // loaded.
    showGoal(LevelFiles::readGoal(level_).goalType);

    CommonTool::attachButton(playButton_, [this] { onPlay(); });
    CommonTool::attachButton(closeButton_, [this] { onClose(); });
}

void StartLayer::showGoal(int gameType) {
    // The layout carries the water pictures; bird levels swap theirs in.
    if (gameType != 1) return;
    engine::Node* goal = DialogParts::child(DialogParts::child(layout_, "Panel_1"), "stepmain_1");
    for (auto [name, picture] : {std::pair{"Sprite_3", "Release-Birds.png"}, std::pair{"getwater_4", "releasebirds.png"}}) {
        engine::Node* sprite = DialogParts::child(goal, name);
        DialogParts::setPicture(sprite, picture);
        if (sprite) sprite->setScale(0.5f);
    }
}

void StartLayer::playFrames(int from, int to, bool loop) {
    if (timeline_) timeline_->gotoFrameAndPlay(from, to, loop);
}

// With a layout in place this does nothing, so only the buttons can end the dialog.
void StartLayer::onBaseTouchEnded() {
    if (!layout_) onClose();
}

// work runs before the removal, so it can still reach the parent through getParent(). Callers set
// leaving_ first, since this method does not.
void StartLayer::closeThen(std::function<void()> work) {
    DialogParts::setTouchable(closeButton_, false);
    DialogParts::setTouchable(playButton_, false);
    playFrames(260, 285, false);
    DialogParts::after(this, kCloseDelay, [this, work = std::move(work)] {
        if (work) work();
        removeFromParent();
    });
}

void StartLayer::onPlay() {
    if (leaving_) return;
    leaving_ = true;
    // On this path no life is taken and no level is loaded; the lives dialog opens once the
    // closing delay of 0.4 s is over.
    if (!LifeSystem::getInstance()->canStartLevel()) {
        closeThen([this] {
            if (engine::Node* parent = getParent()) parent->addChild(LifeLayer::create(), kOpenedZ, kLivesDialogTag);
        });
        return;
    }
    DialogParts::setTouchable(closeButton_, false);
    DialogParts::setTouchable(playButton_, false);
    DialogParts::playSound("Sounds/targetUp.mp3");
    addChild(LoadingLayers::createWithType(LOADING_CLOSE, DialogParts::sectionIndex(level_)), kCurtainZ);
    // Copied so that the callback needs nothing from this dialog, which goes away with the scene
    // it replaces.
    const int level = level_;
    // The one-second wait leaves the curtain time to show before the scene changes. The life is
    // taken in the same callback, not at the tap.
    DialogParts::after(this, kLoadDelay, [level] {
        engine::Director::getInstance().replaceScene(GameLoadingScene::createSceneWithLevel(level));
        // The life comes back when the level is won.
        LifeSystem::getInstance()->addLife(-1);
    });
}

void StartLayer::onClose() {
    if (leaving_) return;
    leaving_ = true;
    closeThen([this] {
        engine::Node* parent = getParent();
        // Without a parent there is nowhere to put the offer, so no random number is drawn.
        if (parent && engine::randomInt(0, 100) < kAdvertOfferBelow)
            parent->addChild(GuangGaoLayer::create(), kOpenedZ, kAdvertOfferTag);
    });
}
