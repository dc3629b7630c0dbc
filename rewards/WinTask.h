#pragma once

#include "engine/scene/Node.h"
#include "rewards/Task.h"

/// One card of the win strip, built from "CSBs/RenwuShengLi.csb": what the
/// task dialog's row shows, on a card. A claim pays into the running scene.
class WinTask : public engine::Node {
public:
    ENGINE_NODE_TYPE(WinTask)
    static WinTask* createWithTaskType(TaskType type);
    static WinTask* createWithAchievementType(AchievementType type);
    /// A card for an entry already read from the store.
    static WinTask* createWithEntry(const TaskEntry& entry);
    bool initWithEntry(const TaskEntry& entry);

    /// The card's claim button.
    void onButton();

    const TaskEntry& getEntry() const { return entry_; }

    static constexpr float kCardHeight = 226;
    static constexpr int kTaskRewardZ = 20000;
    static constexpr int kAchievementRewardZ = 200000;

private:
    TaskEntry entry_;
};
