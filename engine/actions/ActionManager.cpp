#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    for (const Entry& e : entries_)
        if (!e.removed && e.action.get() == action) return;  // already running
    Entry e;
    e.action = action;
    e.target = target;
    e.addedInFrame = frame_;
    action->startWithTarget(target);
    entries_.push_back(std::move(e));
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (!e.removed && e.action.get() == action) {
            e.removed = true;
            e.action->stop();
        }
    }
    if (!inUpdate_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    bool any = false;
    for (Entry& e : entries_) {
        if (!e.removed && e.target.get() == target) {
            e.removed = true;
            e.action->stop();
            any = true;
        }
    }
    if (any && !inUpdate_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& e : entries_) {
        if (!e.removed && e.target.get() == target && e.action->getTag() == tag) {
            e.removed = true;
            e.action->stop();
            break;
        }
    }
    if (!inUpdate_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (!e.removed && e.target.get() == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (!e.removed && e.target.get() == target) ++n;
    return n;
}

size_t ActionManager::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::update(float dt) {
    inUpdate_ = true;
    // Actions started by this frame's steps land at the end and wait for the
    // next frame. Entries are addressed by index: the vector may grow.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].addedInFrame >= frame_) continue;
        if (!entries_[i].target->isRunning()) continue;
        RefPtr<Action> action = entries_[i].action;
        action->step(dt);
        Entry& e = entries_[i];
        if (!e.removed && action->isDone()) {
            e.removed = true;
            action->stop();
        }
    }
    inUpdate_ = false;
    compact();
}

void ActionManager::compact() {
    // Dropping the last reference to a node may run its destructor, which
    // comes back here; move the dead entries out first.
    std::vector<Entry> dead;
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
    dead.assign(std::make_move_iterator(it), std::make_move_iterator(entries_.end()));
    entries_.erase(it, entries_.end());
    bool wasIn = inUpdate_;
    inUpdate_ = true;
    dead.clear();
    inUpdate_ = wasIn;
}

}  // namespace engine
