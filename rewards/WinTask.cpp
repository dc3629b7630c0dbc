/*
 * Builds one card that shows a task or achievement and lets the player claim its reward.
 * initWithEntry loads the card layout, adds the holders it lacks, and hands the nodes to
 * TaskVisuals::show, which does the drawing shared with the dialog's rows. The card keeps a copy
 * of its entry; onButton claims from it, puts the reward dialog on the running scene and asks the
 * current strip to reload.
 */
#include "rewards/WinTask.h"

#include "engine/anim/LayoutReader.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "progress/CommonTool.h"
#include "rewards/WinTaskLayer.h"

namespace {
constexpr const char* kCardLayout = "CSBs/RenwuShengLi.csb";

// The card has no holders of its own for the icon, text and reward: they sit
// on its glows and between them.
engine::Node* holderAt(engine::Node* parent, const char* name, engine::Vec2 position) {
    engine::Node* holder = engine::Node::create();
    holder->setName(name);
    holder->setPosition(position);
    parent->addChild(holder, 2);
    return holder;
}
}  // namespace

WinTask* WinTask::createWithTaskType(TaskType type) {
    return engine::createWith(new WinTask(), [type](WinTask& card) { return card.initWithEntry(TaskEntry::forTask(type)); });
}

WinTask* WinTask::createWithAchievementType(AchievementType type) {
    return engine::createWith(new WinTask(),
                              [type](WinTask& card) { return card.initWithEntry(TaskEntry::forAchievement(type)); });
}

WinTask* WinTask::createWithEntry(const TaskEntry& entry) {
    return engine::createWith(new WinTask(), [&entry](WinTask& card) { return card.initWithEntry(entry); });
}

bool WinTask::initWithEntry(const TaskEntry& entry) {
    if (!Node::init()) return false;
    entry_ = entry;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("GameUI.plist", "GameUI.png");
    engine::Node* card = engine::LayoutReader::createNode(kCardLayout);
    if (!card) {
        engine::log("WinTask: no layout %s", kCardLayout);
        return true;
    }
    // The card's origin is its bottom-left corner; the node stands at its centre.
    const engine::Size size = card->getContentSize();
    // A 300 x 200 card is moved to (-150, -100).
    card->setPosition(-size.width / 2, -size.height / 2);
    // The card's root carries its name: "task_SAVE_BIRDS/Button_1".
    card->setName(entry.nodeName());
    addChild(card);

    TaskVisuals visuals;
    engine::Node* iconGlow = card->getChildByName("guang_4");
    engine::Node* rewardGlow = card->getChildByName("guang_2");
    visuals.glow = iconGlow;
    // The holder and the glow are both children of the card, so the glow's position can be used as
    // it is.
    if (iconGlow) visuals.iconHolder = holderAt(card, "icon", iconGlow->getPosition());
    if (rewardGlow) {
        visuals.rewardIconHolder = holderAt(card, "rewardIcon", rewardGlow->getPosition() + engine::Vec2(-22, 0));
        // show() draws the reward icon at 0.25, so the doubled holder brings it to half size.
        visuals.rewardIconHolder->setScale(2);
        // Empty for now; show() writes the amount, or hides the label for a time reward.
        engine::TextBMFont* amount = engine::TextBMFont::create("", "CSBs/CommonRecouse/fonttt.fnt");
        amount->setName("reward");
        amount->setScale(0.45f);
        amount->setPosition(rewardGlow->getPosition() + engine::Vec2(22, 0));
        card->addChild(amount, 2);
        visuals.rewardLabel = amount;
    }
    visuals.textHolder = holderAt(card, "textHolder", engine::Vec2(size.width / 2 + 30, 114));
    // Text is made at 18 and drawn unscaled, where the row's defaults make it at 28 and halve it
    // to 14.
    visuals.textSize = 18;
    visuals.textScale = 1;
    visuals.textColour = engine::Color4B(255, 255, 255, 255);
    visuals.bar = dynamic_cast<engine::LoadingBar*>(card->getChildByName("LoadingBar_1"));
    visuals.barLabel = dynamic_cast<engine::TextBMFont*>(card->getChildByName("BitmapFontLabel_1"));
    visuals.button = dynamic_cast<engine::Button*>(card->getChildByName("Button_1"));
    // Hides the button on an unfinished card; show() hides it on a claimed one anyway, so only a
    // claimable card can offer it.
    visuals.goButton = false;
    visuals.show(entry_);
    // show() can only mark a holder that is a sprite, and the one here is a plain node, so the
    // claimed picture is added by hand, at z 3 above the reward icon and amount at 2.
    if (entry_.state == TaskEntry::State::Claimed && rewardGlow) {
        if (engine::Sprite* done = engine::Sprite::create("wupinlanman.png")) {
            done->setName("claimed");
            done->setScale(0.6f);
            done->setPosition(rewardGlow->getPosition());
            card->addChild(done, 3);
        }
    }
    if (engine::Node* taskTag = card->getChildByName("dai1")) taskTag->setVisible(!entry_.isAchievement);
    if (engine::Node* achievementTag = card->getChildByName("dai2")) achievementTag->setVisible(entry_.isAchievement);

    CommonTool::attachButton(visuals.button, [this] { onButton(); });
    return true;
}

void WinTask::onButton() {
    if (entry_.state != TaskEntry::State::Claimable) return;
    const TaskEntry entry = entry_;  // the refill below replaces this card
    const std::optional<TaskReward> reward =
        entry.isAchievement ? AchievementSystem::getInstance()->claimAchievement(entry.achievement, entry.degree)
                            : AchievementSystem::getInstance()->claimTask(entry.task);
    if (reward) {
        GetRewardLayers* dialog = GetRewardLayers::createWithType(reward->kind, reward->amount);
        // The dialog goes on the scene and not on the card, which the refill replaces. Without a
        // running scene it is cleaned up instead of being added.
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
            scene->addChild(dialog, entry.isAchievement ? kAchievementRewardZ : kTaskRewardZ);
        } else {
            dialog->cleanup();
        }
    }
    // The refill is asked for even when the claim gave nothing.
    if (WinTaskLayer* strip = WinTaskLayer::current()) strip->requestReload();
}
