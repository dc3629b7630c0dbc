#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

/// One running action: the manager's record, linked into its node's list.
struct ActionEntry {
    RefPtr<Action> action;
    RefPtr<Node> target;
    bool removed = false;
    uint64_t addedInFrame = 0;
    ActionEntry *prevOfTarget = nullptr, *nextOfTarget = nullptr;
};

/// Steps every running action once per frame, in the order they were
/// started. It keeps a reference to each action and to its node; a node's
/// actions wait while it is not running and are dropped when it is removed
/// (Node::cleanup). Starting or stopping actions from inside an action step
/// is safe: new actions join from the next frame, stopped ones are skipped.
/// Every call costs time in the number of the node's own actions, not in
/// all actions, so a board that starts one action per falling bubble stays
/// cheap. The records are kept for reuse, so an action run again (or a new
/// one, once as many have run before) costs no allocation.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t size() const { return running_; }
    /// Starts a new frame; things added from now on first run in the next.
    void beginFrame() { ++frame_; }
    void update(float dt);

private:
    // Entries in starting order. A removed entry lets go of its action and
    // node at once (at the end of the frame's steps when removed during
    // them, so a node outlives its own action's step); the empty entry is
    // dropped from the list at the end of the next update, so a removal
    // never shifts the list while it is walked, and kept for reuse.
    std::vector<std::unique_ptr<ActionEntry>> entries_, spare_;
    size_t removedCount_ = 0, running_ = 0;
    uint64_t frame_ = 0;
    bool inUpdate_ = false;
    void markRemoved(ActionEntry& e);
    void release(ActionEntry& e);
    void compact();
};

}  // namespace engine
