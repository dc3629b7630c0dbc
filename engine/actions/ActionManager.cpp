#include "engine/actions/ActionManager.h"

#include <utility>

namespace engine {

ActionManager::~ActionManager() {
    // Nodes and actions let go here may stop further actions: take every
    // entry out first.
    std::vector<std::unique_ptr<ActionEntry>> entries;
    entries.swap(entries_);
    for (auto& e : entries) {
        if (e->action) e->action->runEntry_ = nullptr;
        if (e->target) e->target->actionsHead_ = e->target->actionsTail_ = nullptr;
    }
    for (auto& e : entries) release(*e);
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target || action->runEntry_) return;  // already running
    std::unique_ptr<ActionEntry> owned;
    if (spare_.empty()) {
        owned = std::make_unique<ActionEntry>();
    } else {
        owned = std::move(spare_.back());
        spare_.pop_back();
        *owned = ActionEntry();
    }
    ActionEntry* e = owned.get();
    e->action = action;
    e->target = target;
    e->addedInFrame = frame_;
    e->prevOfTarget = target->actionsTail_;
    if (target->actionsTail_) target->actionsTail_->nextOfTarget = e;
    else target->actionsHead_ = e;
    target->actionsTail_ = e;
    action->runEntry_ = e;
    entries_.push_back(std::move(owned));
    ++running_;
    action->startWithTarget(target);
}

void ActionManager::markRemoved(ActionEntry& e) {
    if (e.removed) return;
    e.removed = true;
    ++removedCount_;
    --running_;
    e.action->runEntry_ = nullptr;
    Node* target = e.target.get();
    if (e.prevOfTarget) e.prevOfTarget->nextOfTarget = e.nextOfTarget;
    else target->actionsHead_ = e.nextOfTarget;
    if (e.nextOfTarget) e.nextOfTarget->prevOfTarget = e.prevOfTarget;
    else target->actionsTail_ = e.prevOfTarget;
    e.prevOfTarget = e.nextOfTarget = nullptr;
    e.action->stop();
    if (!inUpdate_) release(e);
}

void ActionManager::release(ActionEntry& e) {
    // Last: letting go of the node may run destructors that stop further
    // actions, which come back here.
    RefPtr<Action> action = std::move(e.action);
    RefPtr<Node> target = std::move(e.target);
}

void ActionManager::removeAction(Action* action) {
    if (action && action->runEntry_) markRemoved(*action->runEntry_);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (!target || !target->actionsHead_) return;
    // The entries hold the node, so it is alive here; keep it so until the
    // last of its actions is let go.
    RefPtr<Node> keep(const_cast<Node*>(target));
    while (ActionEntry* e = target->actionsHead_) markRemoved(*e);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (!target) return;
    for (ActionEntry* e = target->actionsHead_; e; e = e->nextOfTarget) {
        if (e->action->getTag() == tag) {
            markRemoved(*e);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target) return nullptr;
    for (const ActionEntry* e = target->actionsHead_; e; e = e->nextOfTarget)
        if (e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    int n = 0;
    if (target)
        for (const ActionEntry* e = target->actionsHead_; e; e = e->nextOfTarget) ++n;
    return n;
}

void ActionManager::update(float dt) {
    // Actions started by this frame's steps land at the end and wait for the
    // next frame; entries are held by pointer, so the list may grow meanwhile.
    // A removed entry keeps its action and node until the steps are over.
    const size_t count = entries_.size();
    inUpdate_ = true;
    for (size_t i = 0; i < count; ++i) {
        ActionEntry* e = entries_[i].get();
        if (e->removed || e->addedInFrame >= frame_ || !e->target->isRunning()) continue;
        Action* action = e->action.get();
        action->step(dt);
        if (!e->removed && action->isDone()) markRemoved(*e);
    }
    inUpdate_ = false;
    compact();
}

void ActionManager::compact() {
    if (removedCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)  // a destructor may start actions
        if (entries_[i]->removed) release(*entries_[i]);
    // Dropping the last reference to a node may have run its destructor,
    // which may have started or stopped further actions; the list is walked
    // again by index for that reason, keeping the starting order.
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->removed && !entries_[i]->action) {
            spare_.push_back(std::move(entries_[i]));
        } else {
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    }
    entries_.resize(kept);
    removedCount_ = 0;
    for (const auto& e : entries_)
        if (e->removed) ++removedCount_;
}

}  // namespace engine
