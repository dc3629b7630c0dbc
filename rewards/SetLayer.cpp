/*
 * Runs the settings dialog: two switches for music and sound, a button that leaves the scene and
 * one that closes the dialog. The switches keep their state in GameAudio and change only their
 * pictures here. The type given to create reaches leave through the button's call-back and decides
 * where the player goes. Leaving and closing have separate flags, leaving_ and closing, so each is
 * done once.
 */
#include "rewards/SetLayer.h"

#include <cmath>

#include "app/LoadingLayers.h"
#include "app/MainScene.h"
#include "cells/AnimationPool.h"
#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "rewards/GameAudio.h"
#include "progress/LevelScene.h"
#include "progress/StoreKeys.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/setLayer.csb";
constexpr const char* kMusicOnImage = "CSBs/SetResouce/setMusic.png";
constexpr const char* kMusicOffImage = "setNoMusic.png";
constexpr const char* kSoundOnImage = "CSBs/SetResouce/setSound.png";
constexpr const char* kSoundOffImage = "setNoSound.png";
// Opened in a level; type 1 is opened on the map.
constexpr int kInLevel = 0;
constexpr int kLevelsPerSection = 40;
// Screens up to 5:8 show the dialog as made; wider ones shrink it.
constexpr double kDesignAspect = 0.625;

// Null when the parent is null, the child is missing or the child is not a Button; showImage
// accepts that null.
engine::Button* buttonIn(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<engine::Button*>(parent->getChildByName(name)) : nullptr;
}

void showImage(engine::Button* button, const char* image) {
    if (button) button->loadTextures(image, image, "");
}
}  // namespace

SetLayer* SetLayer::create(int type) {
    return engine::createWith(new SetLayer(), [type](SetLayer& layer) { return layer.init(type); });
}

SetLayer::~SetLayer() = default;

bool SetLayer::init(int type) {
    if (!BaseLayer::init()) return false;
    setName("SetLayer");  // a unique head for the name paths of its buttons
    root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) {
        // No close button without the layout: a tap anywhere closes instead.
        engine::log("SetLayer: no layout %s", kLayoutFile);
        return true;
    }
    addChild(root, kLayoutZOrder);
    if ((timeline = engine::LayoutReader::createTimeline(kLayoutFile))) root->runAction(timeline);
    // Hidden while it is scaled and moved, so that it is first seen in its final place.
    root->setVisible(false);
    placeRoot();
    root->setVisible(true);
    if (timeline) timeline->gotoFrameAndPlay(0, 45, false);

    engine::Node* panel = root->getChildByName("Panel_2");
    musicButton_ = buttonIn(panel, "Button_10_0");
    soundButton_ = buttonIn(panel, "Button_10_1");
    // The pictures are set from the stored switches before the first press.
    showSwitches();
    CommonTool::attachButton(musicButton_, [this] { onMusicSwitch(); });
    CommonTool::attachButton(soundButton_, [this] { onSoundSwitch(); });
    CommonTool::attachButton(buttonIn(panel, "Button_10"), [this, type] { leave(type); });
    CommonTool::attachButton(buttonIn(panel, "Button_1"), [this] { closeAction(); });
    return true;
}

void SetLayer::placeRoot() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Guards the division below against a height of 0; the layout then keeps the place it was made
    // with.
    if (visible.height <= 0) return;
    const double ratio = double(visible.width) / double(visible.height);
    if (ratio <= kDesignAspect) return;
    // The scale drops by as much as the aspect exceeds 0.625. A visible size of 768 x 1024 has
    // ratio 0.75, so the scale is 1 - 0.125 = 0.875, and the layout is placed at a height of 1024
    // / 5 = 204.8.
    const double scale = 1 - (ratio - kDesignAspect);
    root->setScale(static_cast<float>(scale));
    root->setPosition(static_cast<float>(std::fabs(visible.width * scale - kDesignWidth) / 2 + visible.width / 2),
                      visible.height / 5);
}

void SetLayer::showSwitches() {
    // Only a switch that is off changes its picture; one that is on keeps the picture from the
    // layout.
    if (!GameAudio::isMusicOn()) showImage(musicButton_, kMusicOffImage);
    if (!GameAudio::isSoundOn()) showImage(soundButton_, kSoundOffImage);
}

void SetLayer::onMusicSwitch() {
    // The new state is the opposite of the stored one, so the button holds no state of its own
    // that could drift from the store.
    const bool on = !GameAudio::isMusicOn();
    GameAudio::setMusicOn(on);
    showImage(musicButton_, on ? kMusicOnImage : kMusicOffImage);
}

void SetLayer::onSoundSwitch() {
    const bool on = !GameAudio::isSoundOn();
    GameAudio::setSoundOn(on);
    showImage(soundButton_, on ? kSoundOnImage : kSoundOffImage);
}

void SetLayer::leave(int type) {
    // One way out: a second press while the curtain closes changes nothing.
    if (leaving_) return;
    leaving_ = true;
    SDKUtil::getInstance()->hideNative(NATIVE_BACK_KEY);
    engine::Director& director = engine::Director::getInstance();
    // From the map the scene is replaced at once, with no curtain.
    if (type != kInLevel) {
        director.replaceScene(MainScene::createScene());
        return;
    }
    const int level = engine::KeyValueStore::getInstance().getIntegerForKey(StoreKey::CURR_LEVEL,
                                                                            StoreKey::kCurrLevelDefaultOne);
    engine::Node* host = AnimationPool::getInstance()->host;
    // With no host in the animation pool, the running scene carries the curtain and the delayed
    // change.
    if (!host) host = director.getRunningScene();
    if (!host) return;
    // Integer division picks the curtain's section: level 39 gives 0, level 85 gives 2.
    host->addChild(LoadingLayers::createWithType(LOADING_CLOSE, level / kLevelsPerSection), kCurtainZ);
    // The change waits on the host, not on this dialog: closing the dialog
    // while the curtain falls must not leave the player under a closed curtain.
    host->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kLeaveLevelDelay), engine::CallFunc::create([] {
             // The call captures nothing, so it still works if this dialog has been removed by
             // then.
             engine::Director::getInstance().replaceScene(LevelScene::createSceneWithType(LEVEL_TYPE_BACK, 0));
         })}));
}

void SetLayer::closeAction() {
    // Repeated presses during the closing frames must not restart them or queue another removal.
    if (closing) return;
    SDKUtil::getInstance()->hideNative(NATIVE_BACK_KEY);
    if (timeline) timeline->gotoFrameAndPlay(60, 75, false);
    closing = true;
    // Removal waits for kCloseDelay so that frames 60 to 75 can be seen first.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()}));
}

void SetLayer::onBaseTouchEnded() {
    // root is null only when the layout could not be made; otherwise a tap outside the buttons is
    // ignored.
    if (!root) closeAction();
}
