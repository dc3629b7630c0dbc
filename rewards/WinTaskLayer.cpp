#include "rewards/WinTaskLayer.h"

#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "rewards/WinTask.h"

namespace {
WinTaskLayer* g_current = nullptr;
}

WinTaskLayer* WinTaskLayer::create() {
    return engine::createWith(new WinTaskLayer(), [](WinTaskLayer& layer) { return layer.init(); });
}

WinTaskLayer* WinTaskLayer::current() { return g_current; }

WinTaskLayer::~WinTaskLayer() {
    if (g_current == this) g_current = nullptr;
}

bool WinTaskLayer::init() {
    if (!Layer::init()) return false;
    g_current = this;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    scroll_ = engine::ScrollView::create();
    scroll_->setName("winTaskList");
    scroll_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scroll_->setScrollBarEnabled(false);
    scroll_->setContentSize(engine::Size(visible.width, visible.height * 0.3125f));
    scroll_->setPosition(engine::Vec2(0, visible.height * 0.078125f));
    scroll_->setInnerContainerSize(engine::Size(visible.width / 3 * kCards, visible.height * 0.3125f));
    addChild(scroll_, kScrollZ);
    reloadData();
    return true;
}

void WinTaskLayer::onExit() {
    if (g_current == this) g_current = nullptr;
    Layer::onExit();
}

void WinTaskLayer::reloadData() {
    if (!scroll_) return;
    // Tasks and achievements are ordered together.
    std::vector<TaskEntry> entries;
    for (TaskType type : AchievementSystem::displayedTasks()) entries.push_back(TaskEntry::forTask(type));
    for (AchievementType type : AchievementSystem::achievements()) entries.push_back(TaskEntry::forAchievement(type));
    entries = TaskEntry::ordered(entries);

    const engine::Vec2 kept = scroll_->getInnerContainerPosition();
    const bool first = scroll_->getInnerContainer()->getChildren().empty();
    scroll_->removeAllChildren();
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const float cardWidth = visible.width / 3;
    const float middle = scroll_->getContentSize().height / 2;
    for (size_t k = 0; k < entries.size(); ++k) {
        WinTask* card = entries[k].isAchievement ? WinTask::createWithAchievementType(entries[k].achievement)
                                                 : WinTask::createWithTaskType(entries[k].task);
        if (!card) continue;
        card->setPosition(cardWidth * (static_cast<float>(k) + 0.5f), middle);
        scroll_->addChild(card);
    }
    if (first) {
        scroll_->jumpToLeft();
    } else {
        scroll_->setInnerContainerPosition(kept);
    }
}

void WinTaskLayer::requestReload() {
    scheduleOnce([this](float) { reloadData(); }, 0, "reloadCards");
}
