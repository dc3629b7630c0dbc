/*
 * Shows the task and achievement entries as a row of cards in a horizontal scroll view. A fill has
 * two halves: startFill takes a sorted snapshot into pending_ and clears the old cards, then
 * buildNextCard turns the entry at next_ into a card until next_ reaches the end. reloadData runs
 * both halves at once, while the strip made by createFilledOverFrames spreads the second over
 * scheduler ticks. Either way initScroll has to succeed first.
 */
#include "rewards/WinTaskLayer.h"

#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "rewards/WinTask.h"

namespace {
// Not an owner. A strip clears this only while it still points to itself, so an old strip that
// goes late does not unset a newer one.
WinTaskLayer* g_current = nullptr;
}

WinTaskLayer* WinTaskLayer::create() {
    return engine::createWith(new WinTaskLayer(), [](WinTaskLayer& layer) { return layer.init(); });
}

WinTaskLayer* WinTaskLayer::createFilledOverFrames() {
    return engine::createWith(new WinTaskLayer(), [](WinTaskLayer& layer) {
        if (!layer.initScroll()) return false;
        layer.startFill();
        layer.schedule(
            [&layer](float) {
                layer.buildNextCard();
                // With no entries the first tick builds nothing and ends the schedule here.
                if (layer.isFilled()) layer.unschedule("fillCards");
            },
            0, "fillCards");
        return true;
    });
}

WinTaskLayer* WinTaskLayer::current() { return g_current; }

WinTaskLayer::~WinTaskLayer() {
    if (g_current == this) g_current = nullptr;
}

bool WinTaskLayer::init() {
    if (!initScroll()) return false;
    reloadData();
    return true;
}

bool WinTaskLayer::initScroll() {
    if (!Layer::init()) return false;
    g_current = this;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    scroll_ = engine::ScrollView::create();
    scroll_->setName("winTaskList");
    scroll_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scroll_->setScrollBarEnabled(false);
    scroll_->setContentSize(engine::Size(visible.width, visible.height * 0.3125f));
    scroll_->setPosition(engine::Vec2(0, visible.height * 0.078125f));
    // Three cards fit the visible width: at 900 points a card gets 300 and the inner container
    // 4500, however many entries there are.
    scroll_->setInnerContainerSize(engine::Size(visible.width / 3 * kCards, visible.height * 0.3125f));
    addChild(scroll_, kScrollZ);
    return true;
}

void WinTaskLayer::onExit() {
    if (g_current == this) g_current = nullptr;
    Layer::onExit();
}

void WinTaskLayer::reloadData() {
    if (!scroll_) return;
    // A claim during a fill refills the whole strip now.
    unschedule("fillCards");
    startFill();
    finishFilling();
}

void WinTaskLayer::startFill() {
    if (!scroll_) return;
    // Tasks and achievements are ordered together.
    std::vector<TaskEntry> entries;
    for (TaskType type : AchievementSystem::displayedTasks()) entries.push_back(TaskEntry::forTask(type));
    for (AchievementType type : AchievementSystem::achievements()) entries.push_back(TaskEntry::forAchievement(type));
    pending_ = TaskEntry::ordered(entries);
    next_ = 0;

    const engine::Vec2 kept = scroll_->getInnerContainerPosition();
    // Must be read before the children go. Only a first fill jumps to the left end; a refill keeps
    // the player's scroll position.
    const bool first = scroll_->getInnerContainer()->getChildren().empty();
    scroll_->removeAllChildren();
    if (first) {
        scroll_->jumpToLeft();
    } else {
        scroll_->setInnerContainerPosition(kept);
    }
}

void WinTaskLayer::buildNextCard() {
    if (!scroll_ || isFilled()) return;
    // The index moves on before the card is made, so a card that fails leaves a gap and
    // finishFilling still ends.
    const size_t k = next_++;
    const TaskEntry& entry = pending_[k];
    WinTask* card = WinTask::createWithEntry(entry);
    if (!card) return;
    const float cardWidth = engine::Director::getInstance().getVisibleSize().width / 3;
    // The middle of slot k: with cards 300 wide, card 2 sits at x = 750.
    card->setPosition(cardWidth * (static_cast<float>(k) + 0.5f), scroll_->getContentSize().height / 2);
    scroll_->addChild(card);
}

void WinTaskLayer::finishFilling() {
    while (!isFilled()) buildNextCard();
}

void WinTaskLayer::requestReload() {
    scheduleOnce([this](float) { reloadData(); }, 0, "reloadCards");
}
