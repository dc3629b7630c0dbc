/*
 * Runs the slot machine from the free-spin countdown through the draw and the rolling reels to the
 * prize. A spin is decided before anything moves: spin() restarts the waiting time, draws the
 * results and makes the reward dialog, and the reels then only travel to the places that match.
 * When they stop, getReward() reads the same results and shows the waiting dialog, opens a video
 * offer or shows the no-win panel. That dialog is held in pendingReward_ until it gets a parent or
 * is dropped, and close() can hand it to the machine's parent. The button and a watched video both
 * lead into spin().
 */
#include "rewards/SpinLayer.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/GlobalSchedule.h"
#include "progress/StoreKeys.h"
#include "progress/TimeRecorder.h"
#include "rewards/AchievementSystem.h"
#include "rewards/SpinVideoLayer.h"

namespace {

constexpr const char* kLayoutFile = "CSBs/Laohuji.csb";
constexpr const char* kNoGiftFile = "CSBs/no_gift.csb";
constexpr const char* kCountdownKey = "updateTime";
constexpr int kOpenedDialogZ = 10000;
constexpr int kStartDialogTag = 1;
// The strip of eight symbols repeats every 8 x 140 points; a symbol that
// leaves the bottom of the reel comes back at its top.
constexpr float kStripLength = SpinLayer::kSymbolsPerReel * SpinLayer::kSymbolSpacing;
// A symbol at -210 comes back at 910, so a wrapped reel occupies the range from -200 up to 920.
constexpr float kWrapBelow = -200;
// The order is tied to the result numbers, shifted by one: result r brings entry (r + 1) % 4 to y
// = 120. Result 0 therefore shows the second picture and result 3 the first. Reordering this list
// changes what players see but not what they are paid.
const char* const kSymbols[4] = {"spinHeart.png", "spinSale.png", "spinVideo.png", "Coin.png"};

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

void playSound(const char* path) {
    if (store().getBoolForKey(StoreKey::soundOn, true)) engine::AudioEngine::getInstance().playEffect(path);
}

}  // namespace

SpinLayer* SpinLayer::create() {
    return engine::createWith(new SpinLayer(), [](SpinLayer& layer) { return layer.init(); });
}

SpinLayer::~SpinLayer() { dropPendingReward(); }

bool SpinLayer::init() {
    if (!BaseLayer::init()) return false;
    setName("SpinLayer");
    SDKUtil::getInstance()->addUserEvent("umeng", "spin");
    // The frames must be loaded before buildLayout, because buildReels looks the symbols up by
    // frame name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("GameUI.plist", "GameUI.png");

    if (TimeRecorder::isSameDate(StoreKey::Spin_Reward_Last_Date)) {
        // After a spin earlier today the wait goes on from the counted play time, so reopening the
        // machine does not restart it.
        countedSeconds = GlobalSchedule::getPlayTimes();
        freeSpinReady = countedSeconds >= kFreeSpinSeconds;
    } else {
        // No spin yet today: the day's free spin is there at once.
        GlobalSchedule::reset();
        countedSeconds = 0;
        freeSpinReady = true;
    }
    SDKUtil::getInstance()->hasVideo(this, &SpinLayer::hasVideo, VIDEO_SPIN);
    buildLayout();
    // This comes after buildLayout, which finds the button and the countdown label used here.
    if (!freeSpinReady) {
        if (spinButton_) spinButton_->setEnabled(false);
        startCountdown();
    }
    return true;
}

void SpinLayer::buildLayout() {
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        engine::log("SpinLayer: no layout %s", kLayoutFile);
        return;
    }
    layout_->setName("Laohuji");
    addLayout(layout_);
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (timeline_) {
        layout_->runAction(timeline_);
        timeline_->setFrameEventCallback([this](const std::string& event, int) {
            // The range started below loops, so entered_ makes sure that the loop and the advert
            // are started just once.
            if (event != "enter" || entered_) return;
            entered_ = true;
            timeline_->gotoFrameAndPlay(15, 130, true);
            if (SDKUtil::getInstance()->hasNative(NATIVE_SLOT)) {
                SDKUtil::getInstance()->addNativeEvent(NATIVE_SLOT);
                nativeShown_ = true;
            }
        });
        timeline_->gotoFrameAndPlay(0, 15, false);
    }

    engine::Node* panel = layout_->getChildByName("Panel_1");
    if (!panel) return;
    buildReels(panel);
    spinButton_ = dynamic_cast<engine::Button*>(panel->getChildByName("Button_1"));
    closeButton_ = dynamic_cast<engine::Button*>(panel->getChildByName("Button_5"));
    countdown_ = dynamic_cast<engine::TextBMFont*>(panel->getChildByName("BitmapFontLabel_1"));
    if (countdown_) countdown_->setVisible(false);

    CommonTool::attachButton(spinButton_, [this] {
        // The button is also disabled during a spin and during the wait; this test keeps the rule
        // even if a release still arrives.
        if (!freeSpinReady || spinning) return;
        spinButton_->setEnabled(false);
        spin();
    });
    if (closeButton_) {
        closeButton_->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
            // The common feedback comes first because close() takes the layer out of its parent,
            // after which the layer may no longer exist.
            TouchCallBack(sender, type);
            if (type == engine::Widget::TouchEventType::ENDED) close();
        });
    }
}

void SpinLayer::buildReels(engine::Node* panel) {
    for (int i = 0; i < 3; ++i) {
        // Reels 0, 1 and 2 are the layout's Panel_2, Panel_3 and Panel_4. A missing panel leaves
        // its reel empty, and rollReels skips it.
        engine::Node* reel = panel->getChildByName("Panel_" + std::to_string(i + 2));
        if (!reel) continue;
        for (int j = 0; j < kSymbolsPerReel; ++j) {
            engine::Sprite* symbol = engine::Sprite::createWithSpriteFrameName(kSymbols[j % 4]);
            // An empty sprite takes the place of a missing picture, so the reel still has the
            // eight entries that rollReels requires.
            if (!symbol) symbol = engine::Sprite::create();
            // The symbols start at y = -20, 120, 260 and so on up to 960. The four pictures appear
            // twice, one set above the other.
            symbol->setPosition(60, kSymbolSpacing * static_cast<float>(j) - 20);
            reel->addChild(symbol);
            reels_[static_cast<size_t>(i)].push_back(symbol);
        }
    }
}

void SpinLayer::onBaseTouchEnded() {
    if (!layout_) close();
}

void SpinLayer::onExit() {
    // This runs on every exit, so the advert goes away with the machine however the machine is
    // removed.
    SDKUtil::getInstance()->hideNative(NATIVE_SLOT);
    nativeShown_ = false;
    BaseLayer::onExit();
}

void SpinLayer::hasVideo(int result) { videoAvailable = result == 1; }

// --- the free-spin countdown -----------------------------------------------------

void SpinLayer::showCountdown(int counted) {
    if (!countdown_) return;
    // After 75 counted seconds 1125 are missing, shown as 18:45. Callers pass less than 1200 or a
    // freshly reset count, which keeps the text from going negative.
    const int missing = kFreeSpinSeconds - counted;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", missing / 60, missing % 60);
    countdown_->setString(text);
    countdown_->setVisible(true);
}

void SpinLayer::startCountdown() {
    // The scheduled call first comes after a second, so the label is filled at once here.
    showCountdown(GlobalSchedule::getPlayTimes());
    schedule([this](float dt) { updateTime(dt); }, 1.0f, kCountdownKey);
}

void SpinLayer::updateTime(float) {
    countedSeconds = GlobalSchedule::getPlayTimes();
    if (countedSeconds < kFreeSpinSeconds) {
        showCountdown(countedSeconds);
        return;
    }
    freeSpinReady = true;
    if (countdown_) {
        countdown_->setString("");
        countdown_->setVisible(false);
    }
    unschedule(kCountdownKey);
    // A spin still rolling keeps the button disabled even when the wait is over.
    if (spinButton_ && !spinning) spinButton_->setEnabled(true);
}

// --- the spin ---------------------------------------------------------------------

int SpinLayer::getNumber(int value) {
    if (value >= 0 && value <= 99) return 0;
    if (value >= 100 && value <= 199) return 1;
    if (value >= 200 && value <= 299) return 2;
    if (value >= 300 && value <= 399) return 3;
    return 0;
}

void SpinLayer::doResult() {
    engine::seedRandom(static_cast<uint32_t>(engine::DeviceClock::getInstance().nowSeconds()));
    // The 400 values fall into four bands of 100, so the symbols have equal shares. Of the 64
    // possible triples 40 hold at least a pair and 24 hold none.
    for (int& result : results) result = getNumber(engine::randomInt(0, 399));
    engine::log("------ %d -----  %d ---- %d ---- ", results[0], results[1], results[2]);
}

int SpinLayer::hasReward(int symbol) const {
    int same = 0;
    for (int result : results) same += result == symbol ? 1 : 0;
    return same == 3 ? 3 : same == 2 ? 1 : 0;
}

std::optional<std::pair<REWARD_TYPE, int>> SpinLayer::prizeFor(const std::array<int, 3>& results) {
    auto count = [&results](int symbol) {
        int same = 0;
        for (int result : results) same += result == symbol ? 1 : 0;
        return same;
    };
    // The order matters: a sale pair beside a heart pays nothing.
    if (count(0) >= 2 || count(1) >= 2) return std::nullopt;
    // For results 2, 3, 2 this gives 5 coins, for 2, 2, 2 it gives 15. getReward repeats these
    // amounts, and the two must stay equal: showPrize only reuses a dialog of the same kind and
    // amount and otherwise makes a new one, which pays again.
    if (count(2) >= 2) return std::make_pair(REWARD_COIN, count(2) == 3 ? 15 : 5);
    if (count(3) >= 2) return std::make_pair(REWARD_LIFE, count(3) == 3 ? 3 : 1);
    return std::nullopt;
}

void SpinLayer::spin() {
    // Only a running spin is refused here. Whether a spin is due is for the callers to settle: the
    // button tests freeSpinReady, and videoResult comes with a watched video.
    if (spinning) return;
    playSound("Sounds/spin_2.mp3");
    AchievementSystem::getInstance()->addTask(TaskType::PLAY_SLOT_MACHINE, 1);
    // The 20 minutes start again from now, after a video spin too.
    TimeRecorder::recordCurrentDate(StoreKey::Spin_Reward_Last_Date);
    GlobalSchedule::reset();
    freeSpinReady = false;
    // The button's own handler has done this already, but a video spin does not pass through it.
    if (spinButton_) spinButton_->setEnabled(false);
    startCountdown();
    SDKUtil::getInstance()->addUserEvent("bonus", "spin_start");

    // The draw must come before the reward is made, and the old reward is dropped before a new one
    // replaces it.
    doResult();
    dropPendingReward();
    if (auto prize = prizeFor(results)) pendingReward_ = GetRewardLayers::createWithType(prize->first, prize->second);
    spinning = true;
    if (isRunning()) {
        rollReels();
    } else {
        // A video spin answered after the machine closed: it is paid, with
        // nothing left to show it on.
        spinning = false;
        dropPendingReward();
    }
}

void SpinLayer::rollReels() {
    scheduleUpdate();
    for (int i = 0; i < 3; ++i) {
        std::vector<engine::Sprite*>& reel = reels_[static_cast<size_t>(i)];
        if (reel.size() != static_cast<size_t>(kSymbolsPerReel)) continue;
        // Each reel runs 1 s up to speed, i + 1 s flat out, then eases into
        // the place where its result shows in the window.
        const float last = reel.back()->getPositionY();
        // The whole way is 4000 + 2000 * i + d, and d makes the top symbol end at 960 - 140 *
        // result, give or take whole strips, wherever it started. For reel 0, result 2 and a start
        // at 960, d is 960 + 160 - 640 + 280 = 760. The way is 4760, four strips of 1120 plus 280,
        // so the symbol ends at 680. After a result of 0 it may start at -160 and d can be
        // negative, at worst -640, which still leaves a positive time and way.
        const float d = last + 160 - static_cast<float>((2000 * i + 4000) % 1120) + kSymbolSpacing * static_cast<float>(results[static_cast<size_t>(i)]);
        for (size_t j = 0; j < reel.size(); ++j) {
            std::vector<engine::FiniteTimeAction*> steps = {
                engine::EaseIn::create(engine::MoveBy::create(1.0f, engine::Vec2(0, -1000)), 2),
                engine::MoveBy::create(static_cast<float>(i + 1), engine::Vec2(0, -2000.0f * static_cast<float>(i + 1))),
                engine::EaseOut::create(engine::MoveBy::create(d / 1000 + 1, engine::Vec2(0, -1000 - d)), 2)};
            // One symbol alone carries the call, so getReward runs once per spin and not eight
            // times.
            if (i == 2 && j + 1 == reel.size()) steps.push_back(engine::CallFunc::create([this] { getReward(); }));
            reel[j]->runAction(engine::Sequence::create(steps));
        }
    }
    // Without a full third reel no action would report the end, and the machine would stay in its
    // spinning state.
    if (reels_[2].size() != static_cast<size_t>(kSymbolsPerReel)) getReward();
}

void SpinLayer::update(float dt) { wrapSymbols(dt); }

void SpinLayer::wrapSymbols(float) {
    for (auto& reel : reels_) {
        for (engine::Sprite* symbol : reel) {
            // The moves are relative, so a symbol can be lifted by a whole strip in mid-roll and
            // go on from there.
            if (symbol->getPositionY() < kWrapBelow) symbol->setPositionY(symbol->getPositionY() + kStripLength);
        }
    }
}

void SpinLayer::getReward() {
    spinning = false;
    unscheduleUpdate();
    // Updates have just been stopped, so symbols that ended below the limit are brought back here
    // for the last time.
    wrapSymbols(0);
    // Three results can hold only one pair or triple, so at most one of these tests succeeds. A
    // pair of result 0 is only logged and brings no prize.
    if (const int sale = hasReward(0)) {
        engine::log("jiang li dao ju 2, %d", sale);
    } else if (const int video = hasReward(1)) {
        engine::log("jiang li dao ju 3, %d", video);
        addChild(SpinVideoLayer::createWithNumber(0), kDialogZ);
    } else if (const int coins = hasReward(2)) {
        engine::log("jiang li jin bi, %d", coins);
        showPrize(REWARD_COIN, coins == 3 ? 15 : 5);
    } else if (const int hearts = hasReward(3)) {
        engine::log("jiang li dao ju 1, %d", hearts);
        showPrize(REWARD_LIFE, hearts == 3 ? 3 : 1);
    } else {
        SDKUtil::getInstance()->addUserEvent("bonus", "spin_no_reward");
        engine::log("mei you jiang li");
        playSound("Sounds/spin_3.mp3");
        if (videoAvailable) showNoGift();
    }
    // After a shown prize there is nothing left to drop; this covers the branches that show none.
    dropPendingReward();
}

void SpinLayer::showPrize(REWARD_TYPE kind, int amount) {
    GetRewardLayers* reward = pendingReward_.get();
    // The dialog made in spin() is used only if it matches and has not been shown yet.
    if (!reward || reward->getKind() != kind || reward->getAmount() != amount || reward->getParent()) {
        dropPendingReward();
        reward = GetRewardLayers::createWithType(kind, amount);
    }
    // The parent takes the dialog before pendingReward_ lets go of it; the other way round the
    // last reference could be gone before it is shown.
    addChild(reward, kDialogZ);
    pendingReward_ = nullptr;
}

void SpinLayer::dropPendingReward() {
    // Already in the store; a reward dialog that is never shown must not
    // keep its animations waiting for ever.
    if (pendingReward_ && !pendingReward_->getParent()) pendingReward_->cleanup();
    pendingReward_ = nullptr;
}

// --- the no-win panel and the video spin ---------------------------------------

void SpinLayer::showNoGift() {
    engine::Node* panel = engine::LayoutReader::createNode(kNoGiftFile);
    if (!panel) {
        engine::log("SpinLayer: no layout %s", kNoGiftFile);
        return;
    }
    panel->setName("no_gift");
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The panel is laid out for a width of 720 and centred on wider screens: at 800 it starts at x
    // = 40.
    panel->setPosition((visible.width - 720) / 2, 0);
    addChild(panel, kDialogZ);
    if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(kNoGiftFile)) {
        panel->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 37, false);
    }
    auto* again = dynamic_cast<engine::Button*>(panel->getChildByName("Button_2"));
    if (engine::Node* glow = again ? again->getChildByName("guang_6") : nullptr) {
        glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(7.0f, 360.0f)));
    }
    engine::Node* shown = panel;
    CommonTool::attachButton(again, [this, shown] {
        shown->removeFromParent();
        SDKUtil::getInstance()->playVideo(this, &SpinLayer::videoResult, VIDEO_SPIN);
    });
    CommonTool::attachButton(dynamic_cast<engine::Button*>(panel->getChildByName("Button_3")),
                             [shown] { shown->removeFromParent(); });
}

void SpinLayer::videoResult() {
    // An answer that arrives while the reels roll is ignored, so it cannot replace the results
    // they are heading for.
    if (spinning) return;
    freeSpinReady = true;
    if (countdown_) countdown_->setString("");
    SDKUtil::getInstance()->addUserEvent("video", "spin_video");
    spin();
}

// --- closing ------------------------------------------------------------------------

void SpinLayer::close() {
    // A second call would open another start dialog on the parent.
    if (closing_) return;
    closing_ = true;
    if (closeButton_) closeButton_->setTouchEnabled(false);
    engine::Node* parent = getParent();
    if (parent) {
        // The dialog offered is for the level after the stored one; past the last level none
        // opens.
        const int next = store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) + 1;
        if (next <= StoreKey::kLastLevel) {
            parent->addChild(StartLayer::createWithLevel(next), kOpenedDialogZ, kStartDialogTag);
        }
        // Closed before the reels stopped: the prize is already paid; show it
        // over the map rather than not at all.
        if (pendingReward_ && !pendingReward_->getParent()) {
            // This must happen before the removal below, since the destructor drops a reward that
            // has no parent. Its z order of 20000 puts it above the start dialog at 10000.
            parent->addChild(pendingReward_.get(), kDialogZ);
            pendingReward_ = nullptr;
        }
    }
    removeFromParent();
}
