/*
 * Runs the dialog that sells or gives lives and decides what opens when it goes. init() builds the
 * layout and then asks about a video; the buttons lead to onClose(), onWatchVideo() or
 * buyWithCoins(), and a purchase or a watched video goes on to closeAfterReward(). closing_ is the
 * shared latch: once it is set, closing, buying and starting a video do nothing. Both ways out
 * play the leaving frames, wait, open a follow-up dialog on the parent if one is due, and remove
 * this dialog last.
 */
#include "progress/LifeLayer.h"

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/LifeSystem.h"
#include "progress/StoreKeys.h"
#include "rewards/GetRewardLayers.h"
#include "rewards/GuangGaoLayer.h"
#include "rewards/GuangGaoVideoLayer.h"
#include "rewards/ShopLayer.h"

namespace {

constexpr const char* kLayoutFile = "CSBs/Maishengming.csb";
// Tags and z-orders on the map (the opener).
constexpr int kStartDialogTag = 1;
constexpr int kAdvertOfferTag = 5;
constexpr int kVideoOfferTag = 6;
constexpr int kMapShopTag = 0;
constexpr int kLevelShopTag = 2;
constexpr int kOpenedDialogZ = 10000;
constexpr int kShopZ = 99999;
constexpr int kShopOverBoardZ = 999999;
constexpr int kRewardZ = 20000;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

void playSound(const char* path) {
    if (store().getBoolForKey(StoreKey::soundOn, true)) engine::AudioEngine::getInstance().playEffect(path);
}

// Gives nullptr for a missing parent, a missing child or a child of another class, so lookups can
// go on through a gap in the layout.
engine::Button* buttonIn(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<engine::Button*>(parent->getChildByName(name)) : nullptr;
}

// Holds the highest level won, so the callers add 1 to get the level to play next.
int currentLevel() { return store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault); }

}  // namespace

LifeLayer* LifeLayer::create() {
    return engine::createWith(new LifeLayer(), [](LifeLayer& layer) { return layer.init(); });
}

bool LifeLayer::init() {
    if (!BaseLayer::init()) return false;
    playSound("Sounds/targetdown.mp3");
    buildLayout();
    // Asked only after buildLayout(), because the answer may grey videoButton_, which would still
    // be nullptr if the reply came during this call.
    SDKUtil::getInstance()->hasVideo(this, &LifeLayer::hasVideoCallback, VIDEO_LIFE);
    return true;
}

void LifeLayer::buildLayout() {
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        // Without its layout there is no close button: a tap anywhere closes
        // the dialog (onBaseTouchEnded), so the screen beneath is never locked.
        engine::log("LifeLayer: no layout %s", kLayoutFile);
        return;
    }
    addLayout(layout_);
    // This dialog hangs from the top of the screen, not from the bottom edge.
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // With a visible height of 1136 and a layout 960 high, y becomes 176.
    layout_->setPositionY(visible.height - layout_->getContentSize().height);

    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (timeline_) {
        layout_->runAction(timeline_);
        playFrames(0, 95, false);
        // The entry frames play once, then after 1.25 s frames 120-200 loop. The closing_ test
        // keeps this late call from cutting off the leaving frames 210-235.
        runAction(engine::Sequence::create({engine::DelayTime::create(1.25f),
                                            engine::CallFunc::create([this] {
                                                if (!closing_) playFrames(120, 200, true);
                                            })}));
    }

    engine::Node* panel = layout_->getChildByName("Panel_1");
    closeButton_ = buttonIn(panel, "Button_1");
    videoButton_ = buttonIn(panel, "Button_6");
    engine::Node* offers = panel ? panel->getChildByName("stepmain_1") : nullptr;
    fiveLivesButton_ = buttonIn(offers, "Button_8");
    twoHoursButton_ = buttonIn(offers, "Button_8_0");

    CommonTool::attachButton(closeButton_, [this] { onClose(); });
    CommonTool::attachButton(videoButton_, [this] { onWatchVideo(); });
    CommonTool::attachButton(fiveLivesButton_, [this] { onBuyFiveLives(); });
    CommonTool::attachButton(twoHoursButton_, [this] { onBuyTwoHours(); });
}

void LifeLayer::onBaseTouchEnded() {
    if (!layout_) onClose();
}

void LifeLayer::playFrames(int start, int end, bool loop) {
    if (timeline_) timeline_->gotoFrameAndPlay(start, end, loop);
}

void LifeLayer::hasVideoCallback(int result) {
    if (result == 1) {
        // Records the advert's answer alone: the flag stays true even when isLifeVideoReady() says
        // no and the button is greyed below. onClose() reads it later together with a different
        // check, isVideoReady().
        videoOffered = true;
        if (CommonTool::getInstance()->isLifeVideoReady()) return;
    }
    greyVideoButton();
}

void LifeLayer::greyVideoButton() {
    if (!videoButton_) return;
    videoButton_->setTouchEnabled(false);
    videoButton_->loadTextures("videoButton.png", "videoButton.png", "");
    if (engine::Node* glow = videoButton_->getChildByName("guang")) glow->setVisible(false);
    if (engine::Node* mark = videoButton_->getChildByName("AV")) mark->setVisible(false);
}

void LifeLayer::onClose() {
    if (closing_) return;
    closing_ = true;
    playSound("Sounds/targetUp.mp3");
    if (closeButton_) closeButton_->setTouchEnabled(false);
    playFrames(210, 235, false);
    // The wait gives the leaving frames time to play before the dialog is taken away.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay), engine::CallFunc::create([this] {
        // Read before removeFromParent(), after which getParent() would no longer lead there.
        engine::Node* parent = opener();
        if (parent && !fromLevel && LifeSystem::getInstance()->getLife() < 1) {
            // Out of lives on the map: offer a way to get one.
            if (CommonTool::getInstance()->isVideoReady() && videoOffered) {
                parent->addChild(GuangGaoVideoLayer::create(), kOpenedDialogZ, kVideoOfferTag);
            } else if (currentLevel() + 1 > StoreKey::kLastLevel) {
                // After the last level there is no next one to start, so the start dialog is not
                // an option here.
                parent->addChild(GuangGaoLayer::create(), kOpenedDialogZ, kAdvertOfferTag);
            } else {
                parent->addChild(StartLayer::createWithLevel(currentLevel() + 1), kOpenedDialogZ, kStartDialogTag);
            }
        }
        removeFromParent();
    })}));
}

bool LifeLayer::buyWithCoins(int price, const char* analyticsValue, int rewardKind, int amount) {
    if (closing_) return false;
    // A balance equal to the price is enough: 250 coins buy the five lives and leave 0. With 249
    // the shop opens, nothing is charged and this dialog stays open.
    if (store().getIntegerForKey(StoreKey::Coin, 0) < price) {
        ShopLayer* shop = ShopLayer::createWithType(1);
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // After a defeat the shop goes on the running scene at z 999999; otherwise it becomes a
        // sibling of this dialog at z 99999.
        if (fromDefeat && scene) {
            scene->addChild(shop, kShopOverBoardZ, kLevelShopTag);
        } else if (engine::Node* parent = opener()) {
            parent->addChild(shop, kShopZ, kMapShopTag);
        }
        return false;
    }
    store().setIntegerForKey(StoreKey::Coin, store().getIntegerForKey(StoreKey::Coin, 0) - price);
    // Posted once the store holds the new balance, so a listener that reads it there sees the
    // reduced amount.
    engine::NotificationCenter::getInstance().postNotification("_coin_reward");
    SDKUtil::getInstance()->addUserEvent("buy", analyticsValue);
    addChild(GetRewardLayers::createWithType(static_cast<REWARD_TYPE>(rewardKind), amount), kRewardZ);
    // Sets closing_, so a second tap on an offer returns at the top of this method and is not
    // charged.
    closeAfterReward();
    return true;
}

void LifeLayer::onBuyFiveLives() { buyWithCoins(kFiveLivesPrice, "Life_5", REWARD_LIFE, 5); }
void LifeLayer::onBuyTwoHours() { buyWithCoins(kTwoHoursPrice, "Life_2hour", REWARD_TWO_HOURS, 1); }

void LifeLayer::onWatchVideo() {
    if (closing_) return;
    // Starting the video grants nothing yet; the life is given in playVideoCallBack(), and the
    // dialog stays open until then.
    SDKUtil::getInstance()->playVideo(this, &LifeLayer::playVideoCallBack, VIDEO_LIFE);
}

void LifeLayer::playVideoCallBack() {
    store().setIntegerForKey(StoreKey::lifeTimes, store().getIntegerForKey(StoreKey::lifeTimes, 0) + 1);
    SDKUtil::getInstance()->addUserEvent("video", "life");
    // The reward dialog grants at creation, so a life earned after this
    // dialog has closed (a late answer) is still in the store.
    GetRewardLayers* reward = GetRewardLayers::createWithType(REWARD_LIFE, 1);
    if (!isRunning()) {
        // Never shown: its own animations would otherwise hold it for ever.
        reward->cleanup();
        return;
    }
    addChild(reward, kRewardZ);
    closeAfterReward();
}

void LifeLayer::closeAfterReward() {
    // Set by hand, as this way out does not pass through onClose(); it also makes a later
    // onClose() return at once, so the two endings do not overlap.
    closing_ = true;
    // Nothing else may be bought while the reward shows.
    for (engine::Button* button : {closeButton_, videoButton_, fiveLivesButton_, twoHoursButton_}) {
        if (button) button->setTouchEnabled(false);
    }
    // The dialog goes 4.1 s after this call: 3.7 s for the reward, then 0.4 s in which the leaving
    // frames play.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRewardShownSeconds), engine::CallFunc::create([this] { playFrames(210, 235, false); }),
         engine::DelayTime::create(kCloseDelay), engine::CallFunc::create([this] {
             engine::Node* parent = opener();
             if (parent && !fromLevel) {
                 // Unlike onClose(), this does not look at the number of lives. When the last
                 // level is already won, next is beyond kLastLevel and nothing is opened.
                 if (auto next = currentLevel() + 1; next <= StoreKey::kLastLevel) {
                     parent->addChild(StartLayer::createWithLevel(next), kOpenedDialogZ, kStartDialogTag);
                 }
             }
             // Kept as the last step, since removal can end this object's life and nothing after
             // it could rely on the members.
             removeFromParent();
         })}));
}
