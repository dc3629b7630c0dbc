#pragma once

#include <vector>

#include "engine/base/Ref.h"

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
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool removed = false;
        bool fresh = true;
    };
    std::vector<Entry> entries_;
    bool inUpdate_ = false;
    void compact();
};

}  // namespace engine
