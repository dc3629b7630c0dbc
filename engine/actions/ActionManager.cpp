#include "engine/actions/ActionManager.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target || byAction_.count(action)) return;  // already running
    auto e = std::make_unique<Entry>();
    e->action = action;
    e->target = target;
    e->addedInFrame = frame_;
    byAction_[action] = e.get();
    byTarget_[target].push_back(e.get());
    entries_.push_back(std::move(e));
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    ++removedCount_;
    byAction_.erase(e.action.get());
    auto it = byTarget_.find(e.target.get());
    if (it != byTarget_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), &e), list.end());
        if (list.empty()) byTarget_.erase(it);
    }
    e.action->stop();
    if (!inUpdate_) release(e);
}

void ActionManager::release(Entry& e) {
    // Last: letting go of the node may run destructors that stop further
    // actions, which come back here.
    RefPtr<Action> action = std::move(e.action);
    RefPtr<Node> target = std::move(e.target);
}

void ActionManager::removeAction(Action* action) {
    auto it = byAction_.find(action);
    if (it != byAction_.end()) markRemoved(*it->second);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    std::vector<Entry*> list = it->second;  // markRemoved edits the map's list
    for (Entry* e : list) markRemoved(*e);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Entry* e : it->second) {
        if (e->action->getTag() == tag) {
            markRemoved(*e);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (const Entry* e : it->second)
        if (e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? 0 : static_cast<int>(it->second.size());
}

void ActionManager::update(float dt) {
    // Actions started by this frame's steps land at the end and wait for the
    // next frame; entries are held by pointer, so the list may grow meanwhile.
    const size_t count = entries_.size();
    inUpdate_ = true;
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->removed || e->addedInFrame >= frame_ || !e->target->isRunning()) continue;
        RefPtr<Action> action = e->action;
        action->step(dt);
        if (action->isDone()) markRemoved(*e);
    }
    inUpdate_ = false;
    compact();
}

void ActionManager::compact() {
    if (removedCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)  // a destructor may start actions
        if (entries_[i]->removed) release(*entries_[i]);
    // Dropping the last reference to a node may run its destructor, which
    // may stop further actions; take the dead entries out of the list first.
    std::vector<std::unique_ptr<Entry>> dead;
    auto alive = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->removed; });
    dead.assign(std::make_move_iterator(alive), std::make_move_iterator(entries_.end()));
    entries_.erase(alive, entries_.end());
    removedCount_ = 0;
    dead.clear();
}

}  // namespace engine
