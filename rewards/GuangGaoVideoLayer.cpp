/*
 * Offers coins for watching a video. onWatch starts the video, and the advert side calls back into
 * playVideoCallBack, which pays through CoinVideo and then lets the dialog close by itself. Both
 * the paid close and the plain one go through closeAfter, which sets closing_ so that later
 * presses are ignored.
 */
#include "rewards/CoinVideo.h"
#include "rewards/GuangGaoVideoLayer.h"

#include "engine/actions/Actions.h"
#include "engine/anim/Timeline.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "rewards/GameAudio.h"
#include "progress/StoreKeys.h"
#include "rewards/AchievementSystem.h"
#include "rewards/CentredPlacement.h"
#include "rewards/GetRewardLayers.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/Guanggao_video.csb";
constexpr const char* kSpentImage = "watch.png";
}  // namespace

GuangGaoVideoLayer* GuangGaoVideoLayer::create() {
    return engine::createWith(new GuangGaoVideoLayer(), [](GuangGaoVideoLayer& layer) { return layer.init(); });
}

GuangGaoVideoLayer::~GuangGaoVideoLayer() = default;

bool GuangGaoVideoLayer::init() {
    if (!BaseLayer::init()) return false;
    setName("GuangGaoVideoLayer");  // a unique head for the name paths of its buttons
    GameAudio::playEffect("Sounds/targetdown.mp3");
    // No close button without the layout: a tap anywhere closes instead.
    if (!(layout_ = CentredPlacement::open(*this, kLayoutFile, timeline_))) return true;
    if (timeline_) playFrames(0, 55);

    engine::Node* panel = layout_->getChildByName("Panel_1");
    closeButton_ = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("guanbi")) : nullptr;
    watchButton_ = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("Button_1")) : nullptr;
    CommonTool::attachButton(closeButton_, [this] { onClose(); });
    CommonTool::attachButton(watchButton_, [this] { onWatch(); });

    // The button stays in view with another picture but takes no touches, so onWatch cannot be
    // reached through it.
    if (watchButton_ && !CommonTool::getInstance()->isVideoReady()) {
        // Today's three videos are spent.
        watchButton_->setTouchEnabled(false);
        watchButton_->loadTextures(kSpentImage, kSpentImage, kSpentImage);
    }
    return true;
}

void GuangGaoVideoLayer::playFrames(int start, int end) {
    if (timeline_) timeline_->gotoFrameAndPlay(start, end, false);
}

void GuangGaoVideoLayer::onWatch() {
    // During the wait before removal no new video may start, as its call-back is bound to this
    // layer.
    if (closing_) return;
    SDKUtil::getInstance()->playVideo(this, &GuangGaoVideoLayer::playVideoCallBack, VIDEO_COIN);
}

void GuangGaoVideoLayer::playVideoCallBack() {
    // When no reward is given the dialog stays as it was, with its buttons still working.
    if (!CoinVideo::rewardWatched(*this, kRewardCoins, kRewardZ)) return;
    // Both buttons are switched off so that neither a second video nor an early close interrupts
    // the reward while it shows. Either pointer may be null if the layout lacks the button.
    for (engine::Button* button : {closeButton_, watchButton_}) {
        if (button) button->setTouchEnabled(false);
    }
    closeAfter(kRewardShownSeconds);
}

void GuangGaoVideoLayer::onClose() {
    if (closing_) return;
    GameAudio::playEffect("Sounds/targetUp.mp3");
    if (closeButton_) closeButton_->setTouchEnabled(false);
    closeAfter(0);
}

// closing_ is set at once, not when the delay ends, so the guards in onClose and onWatch hold for
// the whole wait. After a reward the layer lives 3 + 0.4 = 3.4 s longer; onClose passes 0, which
// leaves 0.4 s for the closing frames.
void GuangGaoVideoLayer::closeAfter(float delay) {
    closing_ = true;
    runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                                        engine::CallFunc::create([this] { playFrames(80, 100); }),
                                        engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()}));
}

void GuangGaoVideoLayer::onBaseTouchEnded() {
    // This way out is for a dialog without a layout, whose close button was never found.
    if (!layout_) onClose();
}
