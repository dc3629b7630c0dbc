#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Action;
class Node;

/// Steps every running action once per frame. It keeps a reference to each
/// action and to its node; a node's actions wait while it is not running and
/// are dropped when it is removed (Node::cleanup). Starting or stopping
/// actions from inside an action step is safe: new actions join from the
/// next frame, stopped ones are skipped.
class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t size() const;
    /// Starts a new frame; things added from now on first run in the next.
    void beginFrame() { ++frame_; }
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool removed = false;
        uint64_t addedInFrame = 0;
    };
    std::vector<Entry> entries_;
    uint64_t frame_ = 0;
    bool inUpdate_ = false;
    void compact();
};

}  // namespace engine
