/*
 * Runs the daily reward dialog, from granting the day's reward to offering the next level. init
 * builds the layout, sets the day marks and, when a reward is due, calls claim, which writes the
 * result at once and leaves only the showing to timed actions. The created reward dialogs wait in
 * pending_ until showPending adds them; the destructor cleans up those that never appeared.
 * claimedHere limits a dialog to one claim, and closing_ limits it to one closing sequence.
 */
#include "rewards/DailyLayer.h"

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/StoreKeys.h"
#include "rewards/AchievementSystem.h"

namespace {

constexpr const char* kLayoutFile = "CSBs/DailyScene.csb";
constexpr int kOpenedDialogZ = 10000;
constexpr int kStartDialogTag = 1;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

void playSound(const char* path) {
    if (store().getBoolForKey(StoreKey::soundOn, true)) engine::AudioEngine::getInstance().playEffect(path);
}

// Non-negative remainder: a stored count below 1 must not pick a frame
// before the claimed states.
int modDays(int value) { return ((value % DailyLayer::kDays) + DailyLayer::kDays) % DailyLayer::kDays; }

}  // namespace

DailyLayer* DailyLayer::create() {
    return engine::createWith(new DailyLayer(), [](DailyLayer& layer) { return layer.init(); });
}

DailyLayer::~DailyLayer() { dropPending(); }

// w counts from 0, so case 0 is the first day. Cases 5 and 6 pay two rewards, and the list order
// is the order in which they appear. Any other value pays nothing.
std::vector<DailyLayer::DayReward> DailyLayer::rewardsOfDay(int w) {
    switch (w) {
        case 0: return {{REWARD_COIN, 5, "5"}};
        case 1: return {{REWARD_COIN, 10, "10"}};
        case 2: return {{REWARD_COLOR, 1, "prop_color_1"}};
        case 3: return {{REWARD_BOMB, 1, "prop_bomb_1"}};
        case 4: return {{REWARD_VINE, 1, "prop_vine_1"}};
        case 5: return {{REWARD_COLOR, 1, "prop_color_1"}, {REWARD_COIN, 5, "5"}};
        case 6: return {{REWARD_BOMB, 1, "prop_bomb_1"}, {REWARD_COIN, 5, "5"}};
        default: return {};
    }
}

bool DailyLayer::init() {
    if (!BaseLayer::init()) return false;
    setName("DailyLayer");
    playSound("Sounds/targetdown.mp3");
    buildLayout();

    // The count and the readiness are read before claim, which raises the count and writes the day
    // mark; showMarks needs the state from before.
    const int stored = store().getIntegerForKey(StoreKey::continueDay, 0);
    const bool ready = CommonTool::getInstance()->isDailyReady();
    showMarks(stored, ready);
    if (ready) {
        // Closing is held back until the reward appears; the last step of claim's sequence allows
        // it again.
        if (closeButton_) closeButton_->setTouchEnabled(false);
        // The claim is written now, not when its animation starts: a dialog
        // taken away (back key, the app closed) in the meantime still pays,
        // and cannot pay twice.
        AchievementSystem::getInstance()->addAchievement(AchievementType::LOGIN, 1);
        claim();
    } else {
        runAction(engine::Sequence::create({engine::DelayTime::create(kClaimDelay), engine::CallFunc::create([this] {
                                                const int claimed = store().getIntegerForKey(StoreKey::continueDay, 0);
                                                // The latest claim was for day index claimed - 1.
                                                // With 3 days claimed the timeline rests on frame
                                                // 140 + 60 * 2 = 260, beyond the 200 to 240 that
                                                // claim plays for the same day.
                                                if (timeline_) timeline_->gotoFrameAndPause(140 + 60 * modDays(claimed - 1));
                                            })}));
    }
    return true;
}

void DailyLayer::buildLayout() {
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        // Without the layout there is no close button: a tap anywhere closes.
        engine::log("DailyLayer: no layout %s", kLayoutFile);
        return;
    }
    layout_->setName("DailyScene");
    addLayout(layout_);
    // Hangs from the top of the screen, like the lives dialog.
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // A layout 1280 high at scale 1 on a visible height of 1400 is placed at y 120.
    layout_->setPositionY(visible.height - layout_->getContentSize().height * layout_->getScaleY());
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (timeline_) {
        layout_->runAction(timeline_);
        timeline_->gotoFrameAndPlay(0, 75, false);
    }
    engine::Node* panel = layout_->getChildByName("Panel_1");
    // The result is null when the panel or the child is absent or the child is not a Button, which
    // is why later uses test closeButton_.
    closeButton_ = dynamic_cast<engine::Button*>(panel ? panel->getChildByName("Button_1") : nullptr);
    CommonTool::attachButton(closeButton_, [this] { closeDialog(); });
}

void DailyLayer::showMarks(int continueDay, bool ready) {
    engine::Node* panel = layout_ ? layout_->getChildByName("Panel_1") : nullptr;
    engine::Node* days = panel ? panel->getChildByName("stepmain_1") : nullptr;
    if (!days) return;
    const int c = modDays(continueDay);
    // A reward that is ready is claimed right after this, so its day is marked already: a count of
    // 2 marks three days when ready and two otherwise.
    const int shown = ready ? c + 1 : c;
    for (int k = 1; k <= kDays; ++k) {
        if (engine::Node* mark = days->getChildByName("day" + std::to_string(k))) mark->setVisible(k <= shown);
    }
}

void DailyLayer::claim() {
    if (claimedHere) return;
    int w = store().getIntegerForKey(StoreKey::continueDay, 0);
    if (w > kDays - 1) {
        // The stored count has to go back to 0 along with w, because the increment further down
        // reads the store again. A new round therefore leaves the count at 1.
        store().setIntegerForKey(StoreKey::continueDay, 0);
        w = 0;
    }
    if (w < 0) w = 0;
    claimedHere = true;
    for (const DayReward& reward : rewardsOfDay(w)) {
        // The reference keeps each reward dialog alive while it has no parent.
        pending_.push_back(engine::RefPtr<GetRewardLayers>(GetRewardLayers::createWithType(reward.kind, reward.amount)));
    }
    store().setIntegerForKey(StoreKey::continueDay, store().getIntegerForKey(StoreKey::continueDay, 0) + 1);
    // The first of January has tm_yday 0 and is stored as 1, which keeps it apart from the value
    // for never claimed.
    store().setIntegerForKey(StoreKey::LastDailyDay, CommonTool::getInstance()->getcurrTime().tm_yday + 1);

    // w is captured because the stored count has moved on by the time this runs. For w = 2 the
    // claim animation covers frames 200 to 240, and the rewards follow after kRewardDelay.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kClaimDelay), engine::CallFunc::create([this, w] {
             if (timeline_) timeline_->gotoFrameAndPlay(80 + 60 * w, 120 + 60 * w, false);
             for (const DayReward& reward : rewardsOfDay(w)) SDKUtil::getInstance()->addUserEvent("daily", reward.analytics);
         }),
         engine::DelayTime::create(kRewardDelay), engine::CallFunc::create([this] {
             showPending();
             // A dialog that has begun to close keeps its button off.
             if (closeButton_ && !closing_) closeButton_->setTouchEnabled(true);
         })}));
}

void DailyLayer::showPending() {
    // A list shows one reward after the other.
    for (size_t k = 0; k < pending_.size(); ++k) {
        GetRewardLayers* reward = pending_[k].get();
        if (k == 0) {
            addChild(reward, kRewardZ);
            continue;
        }
        // The action holds its own reference, so the reward outlives a clearing of pending_. The
        // second reward waits one kListStep, a third would wait two.
        engine::RefPtr<GetRewardLayers> later = pending_[k];
        runAction(engine::Sequence::create({engine::DelayTime::create(kListStep * static_cast<float>(k)),
                                            engine::CallFunc::create([this, later] {
                                                if (!later->getParent()) addChild(later.get(), kRewardZ);
                                            })}));
    }
}

void DailyLayer::dropPending() {
    // Already in the store; a reward dialog never shown must not keep its
    // animations waiting for ever.
    for (auto& reward : pending_) {
        // A reward with a parent is on screen and is left to run; only those never added are
        // stopped.
        if (reward && !reward->getParent()) reward->cleanup();
    }
    pending_.clear();
}

void DailyLayer::onBaseTouchEnded() {
    if (!layout_) closeDialog();
}

void DailyLayer::closeDialog() {
    // A second call would schedule another closing sequence, and with it a second start dialog.
    if (closing_) return;
    closing_ = true;
    if (closeButton_) closeButton_->setTouchEnabled(false);
    if (timeline_) timeline_->gotoFrameAndPlay(500, 522, false);
    playSound("Sounds/targetUp.mp3");
    // The removal waits for kCloseDelay so that the closing frames and the sound can start first.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay), engine::CallFunc::create([this] {
                                            if (engine::Node* parent = getParent()) {
                                                // With 41 as the highest level won, the start dialog
                                                // for 42 opens; past level 280 none does.
                                                const int next = store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) + 1;
                                                if (next <= StoreKey::kLastLevel) {
                                                    // Added to the parent rather than to this dialog, so
                                                    // it stays when this dialog is removed.
                                                    parent->addChild(StartLayer::createWithLevel(next), kOpenedDialogZ, kStartDialogTag);
                                                }
                                            }
                                            if (claimedHere) SDKUtil::getInstance()->addInterstitialEvent(INTERS_TITLE);
                                            // Removal comes last: the parent is no longer
                                            // reachable after it, and it may release this object,
                                            // whose members are read above.
                                            removeFromParent();
                                        })}));
}
