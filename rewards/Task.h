#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "rewards/AchievementSystem.h"

namespace engine {
class Button;
class LoadingBar;
class TextBMFont;
}  // namespace engine

/// What one task or achievement shows, read from the store: the rows of the
/// task dialog and the cards of the win strip show the same.
struct TaskEntry {
    enum class State { InProgress, Claimable, Claimed };

    bool isAchievement = false;
    TaskType task = TaskType::COMPLETE_LEVEL;
    AchievementType achievement = AchievementType::COMPLETE_LEVEL;
    std::string name;  // key stem
    std::string text;
    std::string icon;  // sprite frame
    int progress = 0;
    int target = 1;
    int degree = 0;  // achievements: the tier shown
    State state = State::InProgress;
    TaskReward reward{REWARD_COIN, 0};

    static TaskEntry forTask(TaskType type);
    static TaskEntry forAchievement(AchievementType type);
    double ratio() const { return target > 0 ? double(progress) / double(target) : 0.0; }
    /// "task_SAVE_BIRDS", "achievement_LOGIN": the row's node name, so every
    /// row's button has a name path of its own.
    std::string nodeName() const;
    /// The reward's label ("*5"), or the sprite frame shown instead of it.
    std::string rewardLabel() const;
    std::string rewardFrame() const;
    std::string rewardIcon() const;

    /// Unclaimed entries first, by progress / target, largest first (a
    /// selection sort that swaps only on a strictly larger ratio), then the
    /// claimed ones in list order.
    static std::vector<TaskEntry> ordered(const std::vector<TaskEntry>& entries);
};

/// The nodes of a row or a card that show an entry, and how to fill them.
/// Missing nodes are skipped.
struct TaskVisuals {
    engine::Node* iconHolder = nullptr;  // the icon goes at its centre; its picture turns "claimed"
    engine::Node* glow = nullptr;
    engine::LoadingBar* bar = nullptr;
    engine::TextBMFont* barLabel = nullptr;
    engine::Button* button = nullptr;
    engine::Node* rewardIconHolder = nullptr;
    engine::Node* textHolder = nullptr;
    engine::TextBMFont* rewardLabel = nullptr;
    float textSize = 28;
    float textScale = 0.5f;
    engine::Color4B textColour{126, 75, 77, 255};
    /// Whether an unfinished entry keeps its "Go" button (the win strip has
    /// nowhere to go).
    bool goButton = true;

    void show(const TaskEntry& entry) const;
};

/// One row of the task dialog, built from "CSBs/Renwu_2.csb". Its button
/// acts through the current task dialog.
class Task : public engine::Node {
public:
    ENGINE_NODE_TYPE(Task)
    static Task* createWithTaskType(TaskType type);
    static Task* createWithAchievementType(AchievementType type);
    bool initWithEntry(const TaskEntry& entry);

    /// The row's button: go, or claim.
    void onButton();

    const TaskEntry& getEntry() const { return entry_; }
    static constexpr float kRowHeight = 226;

private:
    TaskEntry entry_;
    engine::Node* layout_ = nullptr;
};
