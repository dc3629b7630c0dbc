/*
 * Routes touches and keys to the listeners attached to nodes of the running scene. Each Began or
 * key event ranks the listeners afresh by drawing order; the listeners that take a touch are
 * remembered in touches_ under its id, and later phases go straight to them. Handlers may add or
 * remove listeners and start further events, so delivery works on counted copies. Removal marks a
 * listener at once, while compact erases it when dispatching_ is back at zero.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // node_ doubles as the mark of being attached: a listener that already has a node is ignored,
    // so it cannot be listed under two nodes.
    if (!listener || !node || listener->node_) return;
    listener->node_ = node;
    listener->removed_ = false;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (auto& l : listeners_) {
        if (l.get() == listener) {
            l->removed_ = true;
            l->node_ = nullptr;
        }
    }
    // Inside a handler the entry is just marked, and the delivery loops skip it by removed_.
    // Outside one it is erased now, which may drop the last reference to the listener.
    if (!dispatching_) compact();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    bool any = false;
    for (auto& l : listeners_) {
        if (l->node_ == node && !l->removed_) {
            l->removed_ = true;
            l->node_ = nullptr;
            any = true;
        }
    }
    if (any && !dispatching_) compact();
}

// Purges marked listeners from the takers of live touches too; otherwise those references would
// keep them alive until the finger lifts.
void EventDispatcher::compact() {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l->removed_; }),
                     listeners_.end());
    for (auto& t : touches_) {
        t.takers.erase(std::remove_if(t.takers.begin(), t.takers.end(), [](const auto& l) { return l->removed_; }),
                       t.takers.end());
    }
}

namespace {
// Numbers every node of the running scene in drawing order (children below
// z 0 first, then the node, then the rest), the order in which they are seen.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order, size_t& next) {
    const auto& children = node->getChildren();
    size_t i = 0;
    // Both loops share i, so the children must already be sorted by local z. With children at z
    // -1, 0 and 3 the numbers are 0 for the first, 1 for the node itself, then 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}
}  // namespace

// Returns the enabled listeners of one sort, touch or non-touch, whose nodes are running and
// reachable from the running scene. The pointers are not counted, so callers wrap them in RefPtr
// before calling any handler.
std::vector<EventListener*> EventDispatcher::listenersInDrawOrderReversed(bool touch) const {
    std::vector<EventListener*> result;
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return result;
    std::unordered_map<const Node*, size_t> order;
    size_t next = 0;
    numberInDrawOrder(scene, order, next);
    std::vector<std::pair<size_t, EventListener*>> ranked;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        EventListener* l = listeners_[i].get();
        if (l->removed_ || !l->enabled_ || !l->node_ || !l->node_->isRunning()) continue;
        bool isTouch = dynamic_cast<EventListenerTouchOneByOne*>(l) != nullptr;
        if (isTouch != touch) continue;
        auto it = order.find(l->node_);
        if (it == order.end()) continue;
        ranked.emplace_back(it->second, l);
    }
    // Top-most first; listeners of one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& r : ranked) result.push_back(r.second);
    return result;
}

bool EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (!enabled_) return false;
    // A counter and not a flag, because a handler may dispatch another event; just the outermost
    // call may compact.
    ++dispatching_;
    bool taken = false;
    if (phase == TouchPhase::Began) {
        // A new touch with an id still in use replaces the old one (its end
        // was lost, say with the window's focus); whoever took the old one
        // hears it cancelled, so no button stays pressed.
        auto old = std::find_if(touches_.begin(), touches_.end(), [id](const Tracked& t) { return t.touch->getId() == id; });
        if (old != touches_.end()) {
            // Copied and erased before any handler runs, since a cancel handler may change
            // touches_ and invalidate the iterator.
            Tracked lost = *old;
            touches_.erase(old);
            cancel(lost);
        }
        Tracked tracked;
        tracked.touch = RefPtr<Touch>(new Touch(id, location));
        tracked.touch->release();  // the RefPtr holds the only reference
        std::vector<RefPtr<EventListener>> candidates;
        for (EventListener* l : listenersInDrawOrderReversed(true)) candidates.emplace_back(l);
        for (auto& l : candidates) {
            // Checked again for each candidate, because a handler called earlier in this loop may
            // have removed or disabled it.
            if (l->removed_ || !l->enabled_) continue;
            // The cast needs no check: the list was built with touch set to true, which admits
            // this type alone.
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
            // Handlers are called through copies: one may replace itself.
            auto began = touchListener->onTouchBegan;
            if (!began || !began(tracked.touch.get(), nullptr)) continue;
            taken = true;
            tracked.takers.push_back(l);
            // Listeners further down never see this touch, not even its later phases, as they are
            // not among the takers.
            if (touchListener->isSwallowTouches()) break;
        }
        // A touch nobody took is not tracked, so its later phases find no entry and return false.
        if (taken) touches_.push_back(std::move(tracked));
    } else {
        auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Tracked& t) { return t.touch->getId() == id; });
        if (it != touches_.end()) {
            Tracked tracked = *it;  // copy: handlers may start or cancel touches
            // A finished touch leaves the list before its handlers run, so one that begins a new
            // touch with the same id does not find the old entry.
            if (phase != TouchPhase::Moved) touches_.erase(it);
            // The copy shares its Touch object with the stored entry, so the move is kept for the
            // next event.
            tracked.touch->moveTo(location);
            taken = true;
            for (auto& l : tracked.takers) {
                // Removal alone is checked: a taker disabled midway still hears the end of its
                // touch.
                if (l->removed_) continue;
                auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
                switch (phase) {
                    case TouchPhase::Moved:
                        if (auto moved = touchListener->onTouchMoved) moved(tracked.touch.get(), nullptr);
                        break;
                    case TouchPhase::Ended:
                        if (auto ended = touchListener->onTouchEnded) ended(tracked.touch.get(), nullptr);
                        break;
                    case TouchPhase::Cancelled:
                        if (auto cancelled = touchListener->onTouchCancelled) cancelled(tracked.touch.get(), nullptr);
                        break;
                    case TouchPhase::Began:
                        break;
                }
            }
        }
    }
    if (--dispatching_ == 0) compact();
    return taken;
}

// There is no swallowing for keys: each ranked keyboard listener with a matching handler is
// called, top-most first.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    std::vector<RefPtr<EventListener>> candidates;
    for (EventListener* l : listenersInDrawOrderReversed(false)) candidates.emplace_back(l);
    for (auto& l : candidates) {
        auto* keyboard = dynamic_cast<EventListenerKeyboard*>(l.get());
        if (!keyboard || l->removed_) continue;
        auto handler = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (handler) handler(key, nullptr);
    }
    if (--dispatching_ == 0) compact();
}

void EventDispatcher::cancel(const Tracked& tracked) {
    for (auto& l : tracked.takers) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (l->removed_) continue;
        if (auto cancelled = touchListener->onTouchCancelled) cancelled(tracked.touch.get(), nullptr);
    }
}

void EventDispatcher::cancelAllTouches() {
    std::vector<Tracked> touches;
    // Empties touches_ first, so touches begun by a cancel handler go into a fresh list and do not
    // disturb this loop. Unlike the dispatch methods, this one also works while the dispatcher is
    // disabled.
    touches.swap(touches_);
    ++dispatching_;
    for (auto& t : touches) cancel(t);
    if (--dispatching_ == 0) compact();
}

}  // namespace engine
