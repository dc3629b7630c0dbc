/*
 * Shows the list of daily tasks or achievements and handles leaving it. initWithType builds the
 * layout, then the scroll view, then the rows, and later reloads replace the rows only. The open
 * dialog is published in g_current, through which row buttons reach playVideo, gotoSpin,
 * removeLayer and requestReload. Both ways out run through closeThen, which plays the closing
 * animation, opens the next dialog on the same parent and then removes this layer.
 */
#include "rewards/CoinVideo.h"
#include "rewards/TaskLayer.h"

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/StoreKeys.h"
#include "rewards/GetRewardLayers.h"
#include "rewards/SpinLayer.h"
#include "rewards/Task.h"

namespace {

constexpr const char* kLayoutFile = "CSBs/Renwu.csb";
constexpr int kScrollZ = 200;
constexpr int kVideoRewardZ = 1000;
constexpr int kVideoCoins = 5;
// The first row's centre sits this far below the top of the list.
constexpr float kFirstRowFromTop = 253;

// A plain pointer that owns nothing. It is set in initWithType and cleared in onExit and the
// destructor, and only by the dialog it points to, so an older dialog that goes away cannot clear
// a newer one.
TaskLayer* g_current = nullptr;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
int currentLevel() { return store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault); }

}  // namespace

TaskLayer* TaskLayer::createWithType(int taType) {
    return engine::createWith(new TaskLayer(), [taType](TaskLayer& layer) { return layer.initWithType(taType); });
}

TaskLayer* TaskLayer::current() { return g_current; }

TaskLayer::~TaskLayer() {
    // Covers a dialog that was created but never put on a scene, for which onExit does not run.
    if (g_current == this) g_current = nullptr;
}

bool TaskLayer::initWithType(int taType) {
    if (!BaseLayer::init()) return false;
    // Anything but 1 counts as daily tasks.
    taType_ = taType == 1 ? 1 : 0;
    g_current = this;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("GameUI.plist", "GameUI.png");
    // The order matters: buildScrollView hides nodes of the layout, and filling the rows does
    // nothing without the scroll view.
    buildLayout();
    buildScrollView();
    if (taType_ == 1) {
        reloadAchievementData();
    } else {
        reloadData();
    }
    return true;
}

void TaskLayer::buildLayout() {
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        // Without the layout there is no close button: a tap anywhere closes.
        engine::log("TaskLayer: no layout %s", kLayoutFile);
        return;
    }
    layout_->setName("Renwu");
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Centres the 800 wide layout: a screen 1000 wide moves it 100 to the right.
    layout_->setPosition((visible.width - kDesignWidth) / 2, 0);
    addChild(layout_, kLayoutZOrder);
    if (engine::Node* background = layout_->getChildByName("Panel_0")) {
        background->setScale(visible.width / kDesignWidth, visible.height / kDesignHeight);
    }
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (timeline_) {
        layout_->runAction(timeline_);
        timeline_->gotoFrameAndPlay(0, 60, false);
    }
    engine::Node* panel = layout_->getChildByName("Panel_1");
    if (!panel) return;
    if (taType_ == 1) {
        engine::Node* ribbon = panel->getChildByName("caidai");
        if (auto* title = dynamic_cast<engine::Sprite*>(ribbon ? ribbon->getChildByName("ShopTitle_14") : nullptr)) {
            title->setTexture("CSBs/Chengjiu/Achieve.png");
        }
    }
    closeButton_ = dynamic_cast<engine::Button*>(panel->getChildByName("Button_1"));
    // The title and the close button belong at the top of the screen: the
    // layout is drawn for 800 x 1280, so on a taller screen they would sit
    // under the list, and on a wider one above the screen's top edge.
    for (const char* name : {"caidai", "Button_1"}) {
        if (engine::Node* node = panel->getChildByName(name)) {
            // A screen 1400 high moves them up by 120, one 1200 high down by 80.
            node->setPositionY(node->getPositionY() + (visible.height - kDesignHeight));
        }
    }
    CommonTool::attachButton(closeButton_, [this] { removeLayer(); });
}

void TaskLayer::buildScrollView() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    scroll_ = engine::ScrollView::create();
    scroll_->setDirection(engine::ScrollView::Direction::VERTICAL);
    scroll_->setScrollBarEnabled(false);
    scroll_->setName("taskList");
    // On a screen 1280 high the list covers 300 to 1100 with the advert and 0 to 1100 without it,
    // so its top edge stays the same.
    if (SDKUtil::getInstance()->hasNative(NATIVE_TASK)) {
        // The advert takes the bottom of the screen, under the divider.
        scroll_->setContentSize(engine::Size(visible.width, visible.height * 800 / 1280));
        scroll_->setPosition(engine::Vec2(0, 300));
        SDKUtil::getInstance()->addNativeEvent(NATIVE_TASK);
        // Remembered so that onExit hides the advert only if this dialog showed it.
        nativeShown_ = true;
    } else {
        scroll_->setContentSize(engine::Size(visible.width, visible.height * 1100 / 1280));
        scroll_->setPosition(engine::Vec2(0, 0));
        engine::Node* panel = layout_ ? layout_->getChildByName("Panel_1") : nullptr;
        engine::Node* background = layout_ ? layout_->getChildByName("Panel_0") : nullptr;
        if (engine::Node* frame = panel ? panel->getChildByName("ShopBan_16_2") : nullptr) frame->setVisible(false);
        if (engine::Node* divider = background ? background->getChildByName("fenjie") : nullptr) {
            divider->setVisible(false);
        }
    }
    // The row counts are fixed and have to match the lists. Tasks get 226 * 11 + 120 = 2606 of
    // height, which puts the first row's centre at 2353 and the eleventh at 93; a twelfth would
    // land at -133, outside the container.
    const int rows = taType_ == 1 ? 4 : 11;
    const float extra = taType_ == 1 ? 110 : 120;
    scroll_->setInnerContainerSize(engine::Size(visible.width, Task::kRowHeight * rows + extra));
    addChild(scroll_, kScrollZ);
}

void TaskLayer::reloadData() {
    std::vector<TaskEntry> entries;
    for (TaskType type : AchievementSystem::displayedTasks()) entries.push_back(TaskEntry::forTask(type));
    fillRows(TaskEntry::ordered(entries));
}

void TaskLayer::reloadAchievementData() {
    std::vector<TaskEntry> entries;
    for (AchievementType type : AchievementSystem::achievements()) entries.push_back(TaskEntry::forAchievement(type));
    fillRows(TaskEntry::ordered(entries));
}

void TaskLayer::fillRows(const std::vector<TaskEntry>& entries) {
    if (!scroll_) return;
    const engine::Vec2 kept = scroll_->getInnerContainerPosition();
    // Asked before the children are removed; afterwards a reload would look like the first fill
    // and jump to the top.
    const bool first = scroll_->getInnerContainer()->getChildren().empty();
    scroll_->removeAllChildren();
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const float top = scroll_->getInnerContainerSize().height - kFirstRowFromTop;
    for (size_t k = 0; k < entries.size(); ++k) {
        // The entries give only the order and the type; the row reads its own state from the store
        // again.
        Task* row = entries[k].isAchievement ? Task::createWithAchievementType(entries[k].achievement)
                                             : Task::createWithTaskType(entries[k].task);
        if (!row) continue;
        row->setPosition(visible.width / 2, top - Task::kRowHeight * static_cast<float>(k));
        scroll_->addChild(row);
    }
    if (first) {
        scroll_->jumpToTop();
    } else {
        // A reload after a claim keeps the place the player had scrolled to.
        scroll_->setInnerContainerPosition(kept);
    }
}

void TaskLayer::requestReload() {
    scheduleOnce([this](float) { taType_ == 1 ? reloadAchievementData() : reloadData(); }, 0, "reloadRows");
}

void TaskLayer::onBaseTouchEnded() {
    if (!layout_) removeLayer();
}

void TaskLayer::onExit() {
    if (nativeShown_) {
        SDKUtil::getInstance()->hideNative(NATIVE_TASK);
        nativeShown_ = false;
    }
    // Once off the scene this dialog is no longer offered to the rows' buttons, even if something
    // still holds the object.
    if (g_current == this) g_current = nullptr;
    BaseLayer::onExit();
}

void TaskLayer::playVideo() {
    if (closing_) return;
    // Coin videos share the daily limit of three with the shop and the offers.
    if (!CommonTool::getInstance()->isVideoReady()) {
        engine::log("TaskLayer: no more coin videos today");
        return;
    }
    SDKUtil::getInstance()->playVideo(this, &TaskLayer::playVideoCallBack, VIDEO_COIN);
}

void TaskLayer::playVideoCallBack() {
    if (!CoinVideo::rewardWatched(*this, kVideoCoins, kVideoRewardZ)) return;
    requestReload();
}

void TaskLayer::closeThen(std::function<void(engine::Node* parent)> next) {
    // The first request wins: a second tap during the closing delay is dropped together with what
    // it wanted to open.
    if (closing_) return;
    closing_ = true;
    if (closeButton_) closeButton_->setTouchEnabled(false);
    if (scroll_) scroll_->setTouchEnabled(false);
    if (timeline_) timeline_->gotoFrameAndPlay(60, 85, false);
    // next runs while this layer still has a parent to pass on; after removeFromParent there would
    // be none.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay),
                                        engine::CallFunc::create([this, next = std::move(next)] {
                                            if (engine::Node* parent = getParent()) next(parent);
                                            removeFromParent();
                                        })}));
}

void TaskLayer::removeLayer() {
    closeThen([](engine::Node* parent) {
        // The stored level is read when the closing delay ends, not when the button is pressed. On
        // the last level nothing opens and the dialog just goes.
        if (const int next = currentLevel() + 1; next <= StoreKey::kLastLevel) {
            parent->addChild(StartLayer::createWithLevel(next), kOpenedDialogZ, kStartDialogTag);
        }
    });
}

void TaskLayer::gotoSpin() {
    closeThen([](engine::Node* parent) {
        // The same bound as in removeLayer, written the other way round: on the last level the
        // slot machine is not opened.
        if (currentLevel() <= StoreKey::kLastLevel - 1) {
            parent->addChild(SpinLayer::create(), kOpenedDialogZ, kSpinTag);
        }
    });
}
