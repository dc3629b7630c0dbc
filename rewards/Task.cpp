/*
 * Turns the stored state of a task or achievement into a TaskEntry, draws such an entry on a set
 * of nodes, and builds the dialog row that uses both. A row is a snapshot: the entry is read when
 * the row is made and copied into it, then TaskVisuals::show fills the layout's nodes. The button
 * acts on that copy through TaskLayer::current() and asks the dialog to reload, which makes new
 * rows from the store. TaskEntry and TaskVisuals do not depend on the dialog, so other views can
 * use them too.
 */
#include "rewards/Task.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "progress/CommonTool.h"
#include "rewards/TaskLayer.h"

namespace {
constexpr const char* kRowLayout = "CSBs/Renwu_2.csb";
constexpr int kRowHeldFrame = 30;
// Far above the list's own z order of 200, so the reward dialog covers the rows.
constexpr int kRewardZ = 20000;
}  // namespace

// --- what a row shows ---------------------------------------------------------

TaskEntry TaskEntry::forTask(TaskType type) {
    TaskEntry e;
    e.task = type;
    const TaskDefinition* def = AchievementSystem::taskDefinition(type);
    // A type without a definition gives an entry with the defaults: no name, 0 of 1, in progress.
    if (!def) return e;
    const TaskInformation info = AchievementSystem::getInstance()->getTaskInformation(type);
    e.name = def->name;
    // The definition may leave text and icon null, and a std::string must not be built from a null
    // pointer.
    e.text = def->text ? def->text : "";
    e.icon = def->icon ? def->icon : "";
    e.progress = info.progress;
    e.target = info.target;
    e.reward = {def->reward, def->amount};
    // Claimed is tested first, so a claimed task stays claimed whatever its counter says.
    // Otherwise 3 of 5 is in progress and 5 of 5 can be claimed.
    e.state = info.claimed                     ? State::Claimed
              : info.progress < info.target ? State::InProgress
                                              : State::Claimable;
    return e;
}

TaskEntry TaskEntry::forAchievement(AchievementType type) {
    TaskEntry e;
    e.isAchievement = true;
    e.achievement = type;
    const AchievementDefinition* def = AchievementSystem::achievementDefinition(type);
    if (!def) return e;
    const AchievementInformation info = AchievementSystem::getInstance()->getAchievementInformation(type);
    e.name = def->name;
    e.text = AchievementSystem::achievementText(type);
    e.icon = def->icon;
    e.progress = info.progress;
    e.target = info.target;
    e.degree = info.degree;
    // The tier can run past the last one, so the coin table is read with this clamped value: with
    // a last tier of 2, tier 3 shows the coins of tier 2. The entry keeps the unclamped degree,
    // which decides the state below and goes with the claim.
    const int shownTier = info.degree < 0 ? 0 : info.degree > info.lastTier ? info.lastTier : info.degree;
    e.reward = {REWARD_COIN, def->coins[static_cast<size_t>(shownTier)]};
    // Progress is tested before the tier, so an entry counts as claimed only when its target is
    // reached and its tier is past the last.
    e.state = info.progress < info.target  ? State::InProgress
              : info.degree <= info.lastTier ? State::Claimable
                                             : State::Claimed;
    return e;
}

std::string TaskEntry::nodeName() const { return (isAchievement ? "achievement_" : "task_") + name; }

std::string TaskEntry::rewardLabel() const {
    // The label and the picture exclude each other: a time reward has a frame and an empty label,
    // other kinds get text such as "*5".
    if (!rewardFrame().empty()) return "";
    char text[32];
    std::snprintf(text, sizeof text, "*%d", reward.amount);
    return text;
}

std::string TaskEntry::rewardFrame() const {
    if (reward.kind == REWARD_THIRTY_MINUTES) return "30m.png";
    if (reward.kind == REWARD_TWO_HOURS) return "2h.png";
    return "";
}

std::string TaskEntry::rewardIcon() const {
    return reward.kind == REWARD_COIN ? "Coin.png" : "heartU.png";
}

std::vector<TaskEntry> TaskEntry::ordered(const std::vector<TaskEntry>& entries) {
    std::vector<TaskEntry> open, claimed;
    for (const TaskEntry& e : entries) (e.state == State::Claimed ? claimed : open).push_back(e);
    // The bound is written as i + 1 so that an empty list ends at once; size() - 1 would wrap
    // around. The swap can reorder equal ratios: A 0.2, B 0.2, C 0.5 becomes C, B, A. Ratios are
    // not capped, so with a positive target the claimable entries, at 1 or more, come before the
    // unfinished ones.
    for (size_t i = 0; i + 1 < open.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < open.size(); ++j) {
            if (open[j].ratio() > open[best].ratio()) best = j;
        }
        if (best != i) std::swap(open[i], open[best]);
    }
    open.insert(open.end(), claimed.begin(), claimed.end());
    return open;
}

// --- filling a row or a card ------------------------------------------------------

void TaskVisuals::show(const TaskEntry& entry) const {
    if (iconHolder && !entry.icon.empty()) {
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(entry.icon)) {
            const engine::Size box = iconHolder->getContentSize();
            icon->setPosition(box.width / 2, box.height / 2);
            icon->setScale(0.5f);
            iconHolder->addChild(icon, 1);
        }
    }
    if (textHolder) {
        engine::Label* text = engine::Label::createWithTTF(entry.text, "fonts/COCON.OTF", textSize, engine::Size(250, 100),
                                                           engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
        text->setTextColor(textColour);
        text->setScale(textScale);
        text->setName("text");
        textHolder->addChild(text);
    }
    if (rewardLabel) {
        const std::string frame = entry.rewardFrame();
        rewardLabel->setString(entry.rewardLabel());
        rewardLabel->setVisible(frame.empty());
        // A time reward puts its picture exactly where the hidden label stands, with the same
        // parent and z order.
        if (!frame.empty() && rewardLabel->getParent()) {
            if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame)) {
                picture->setPosition(rewardLabel->getPosition());
                picture->setName("rewardTime");
                rewardLabel->getParent()->addChild(picture, rewardLabel->getLocalZOrder());
            }
        }
    }
    if (rewardIconHolder) {
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(entry.rewardIcon())) {
            icon->setScale(0.25f);
            rewardIconHolder->addChild(icon);
        }
    }
    if (bar) bar->setPercent(static_cast<float>(entry.ratio() * 100.0));
    if (barLabel) {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", entry.progress, entry.target);
        barLabel->setString(text);
    }
    // Only an unfinished entry gets the Go pictures; a claimable one keeps the button as the
    // layout made it, and a claimed one hides it.
    switch (entry.state) {
        case TaskEntry::State::InProgress:
            if (glow) glow->setOpacity(102);
            if (button) {
                button->loadTextures("CSBs/Renwu/Go.png", "CSBs/Renwu/Go.png", "");
                button->setVisible(goButton);
                button->setTouchEnabled(goButton);
            }
            break;
        case TaskEntry::State::Claimed:
            if (glow) glow->setVisible(false);
            // A holder that is a plain node and not a sprite fails the cast and keeps its look.
            if (auto* panel = dynamic_cast<engine::Sprite*>(iconHolder)) panel->setTexture("wupinlanman.png");
            if (button) {
                button->setVisible(false);
                button->setTouchEnabled(false);
            }
            break;
        case TaskEntry::State::Claimable:
            if (glow) glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.0f, 360.0f)));
            break;
    }
}

// --- the row --------------------------------------------------------------------

Task* Task::createWithTaskType(TaskType type) {
    return engine::createWith(new Task(), [type](Task& row) { return row.initWithEntry(TaskEntry::forTask(type)); });
}

Task* Task::createWithAchievementType(AchievementType type) {
    return engine::createWith(new Task(),
                              [type](Task& row) { return row.initWithEntry(TaskEntry::forAchievement(type)); });
}

bool Task::initWithEntry(const TaskEntry& entry) {
    if (!Node::init()) return false;
    entry_ = entry;
    // Icons are looked up by frame name in show(), so the frames are loaded first.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("GameUI.plist", "GameUI.png");

    layout_ = engine::LayoutReader::createNode(kRowLayout);
    if (!layout_) {
        engine::log("Task: no layout %s", kRowLayout);
        // The row stays empty but still takes its place in the list.
        return true;
    }
    // The layout's root carries the row's name, so the path to a row's
    // button is "task_SAVE_BIRDS/ShopBan_16/Button_11_0".
    layout_->setName(entry.nodeName());
    addChild(layout_);
    if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(kRowLayout)) {
        layout_->runAction(timeline);
        timeline->gotoFrameAndPause(kRowHeldFrame);
    }

    engine::Node* row = layout_->getChildByName("ShopBan_16");
    if (!row) return true;
    TaskVisuals visuals;
    visuals.iconHolder = row->getChildByName("shopC_19");
    visuals.glow = visuals.iconHolder ? visuals.iconHolder->getChildByName("guang_1") : nullptr;
    visuals.bar = dynamic_cast<engine::LoadingBar*>(row->getChildByName("LoadingBar_2"));
    visuals.barLabel = visuals.bar ? dynamic_cast<engine::TextBMFont*>(visuals.bar->getChildByName("BitmapFontLabel_1"))
                                   : nullptr;
    visuals.button = dynamic_cast<engine::Button*>(row->getChildByName("Button_11_0"));
    visuals.rewardIconHolder = row->getChildByName("Node_1");
    visuals.textHolder = row->getChildByName("Node_1_0");
    visuals.rewardLabel = dynamic_cast<engine::TextBMFont*>(row->getChildByName("BitmapFontLabel_2"));
    visuals.show(entry_);

    CommonTool::attachButton(visuals.button, [this] { onButton(); });
    return true;
}

void Task::onButton() {
    TaskLayer* dialog = TaskLayer::current();
    // Rows hold no pointer to the dialog; with none open the button does nothing.
    if (!dialog) return;
    const TaskEntry entry = entry_;  // the reload below replaces this row
    // An unfinished video or slot machine task leads to that activity; the others close the
    // dialog, which then offers the next level.
    if (entry.state == TaskEntry::State::InProgress) {
        if (entry.isAchievement) {
            dialog->removeLayer();
        } else if (entry.task == TaskType::WATCH_VIDEO) {
            dialog->playVideo();
        } else if (entry.task == TaskType::PLAY_SLOT_MACHINE) {
            dialog->gotoSpin();
        } else {
            dialog->removeLayer();
        }
    } else if (entry.state == TaskEntry::State::Claimable) {
        // An achievement is claimed with the tier this row showed. If the claim returns no value,
        // no reward dialog opens, but the reload still follows.
        const std::optional<TaskReward> reward =
            entry.isAchievement ? AchievementSystem::getInstance()->claimAchievement(entry.achievement, entry.degree)
                                : AchievementSystem::getInstance()->claimTask(entry.task);
        if (reward) dialog->addChild(GetRewardLayers::createWithType(reward->kind, reward->amount), kRewardZ);
    }
    dialog->requestReload();
}
