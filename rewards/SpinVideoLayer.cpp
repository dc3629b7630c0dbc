/*
 * Offers coins for watching a video and closes itself afterwards. initWithNumber builds the panel,
 * shows the picture for the offer and wires two controls: a tap on the panel closes, and the
 * button starts a video that answers in playVideoCallBack. The call-back pays once, shows the
 * reward for three seconds and then calls closeOffer. Two flags, closing_ and paid_, keep taps,
 * timers and late answers from doing the same thing twice.
 */
#include "rewards/SpinVideoLayer.h"

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "level_ui/BaseLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/StoreKeys.h"
#include "rewards/GetRewardLayers.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/Choujiangshiping.csb";
}

SpinVideoLayer* SpinVideoLayer::createWithNumber(int n) {
    return engine::createWith(new SpinVideoLayer(), [n](SpinVideoLayer& layer) { return layer.initWithNumber(n); });
}

bool SpinVideoLayer::initWithNumber(int n) {
    if (!Layer::init()) return false;
    number_ = n;
    setName("SpinVideoLayer");
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        engine::log("SpinVideoLayer: no layout %s", kLayoutFile);
        // Init still succeeds, so the caller gets a node that removes itself once its actions run.
        runAction(engine::RemoveSelf::create());
        return true;
    }
    layout_->setName("Choujiangshiping");
    BaseLayer::fitLayout(layout_, engine::Director::getInstance().getVisibleSize());
    addChild(layout_, BaseLayer::kLayoutZOrder);
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (timeline_) {
        layout_->runAction(timeline_);
        timeline_->gotoFrameAndPlay(0, 40, false);
        // Frames 0 to 40 take 40 / 60 s, about 0.67 s, and then 40 to 180 loop. An offer closed at
        // 0.5 s is already playing from frame 180, and without the check the loop would take over
        // from the closing animation.
        runAction(engine::Sequence::create({engine::DelayTime::create(40.0f / 60.0f), engine::CallFunc::create([this] {
                                                if (!closing_) timeline_->gotoFrameAndPlay(40, 180, true);
                                            })}));
    }

    panel_ = dynamic_cast<engine::Widget*>(layout_->getChildByName("Panel_1"));
    if (!panel_) return true;
    engine::Node* small = panel_->getChildByName("salex500_13");
    engine::Node* large = panel_->getChildByName("salex750_14");
    if (small) small->setVisible(false);
    if (large) large->setVisible(false);
    // Zero picks the small picture and any other number the large one, the same split as coins()
    // with 15 and 30.
    if (engine::Node* shown = number_ == 0 ? small : large) shown->setVisible(true);

    panel_->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED) closeOffer();
    });
    videoButton_ = dynamic_cast<engine::Button*>(panel_->getChildByName("Button_1"));
    CommonTool::attachButton(videoButton_, [this] {
        if (closing_ || paid_) return;
        SDKUtil::getInstance()->playVideo(this, &SpinVideoLayer::playVideoCallBack, VIDEO_COIN);
    });
    return true;
}

void SpinVideoLayer::closeOffer() {
    // The panel tap and the timer after a reward can both arrive here; the second finds the flag
    // set and does nothing.
    if (closing_) return;
    closing_ = true;
    if (engine::KeyValueStore::getInstance().getBoolForKey(StoreKey::soundOn, true)) {
        engine::AudioEngine::getInstance().playEffect("Sounds/targetUp.mp3");
    }
    if (panel_) panel_->setTouchEnabled(false);
    if (videoButton_) videoButton_->setTouchEnabled(false);
    if (timeline_) timeline_->gotoFrameAndPlay(180, 205, false);
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()}));
}

void SpinVideoLayer::playVideoCallBack() {
    if (paid_) return;
    paid_ = true;
    SDKUtil::getInstance()->addUserEvent("video", "spin_video_coin");
    // Granted at creation, so a late answer still pays.
    GetRewardLayers* reward = GetRewardLayers::createWithType(REWARD_COIN, coins());
    // Off the scene there is nothing to show the dialog on, so it is cleaned up without being
    // added.
    if (!isRunning()) {
        reward->cleanup();
        return;
    }
    addChild(reward, kRewardZ);
    if (videoButton_) videoButton_->setTouchEnabled(false);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRewardShownSeconds), engine::CallFunc::create([this] { closeOffer(); })}));
}
