#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Delivers input to listeners by scene-graph priority: the node drawn on
/// top is asked first. Listeners added or removed while an event is
/// delivered take effect safely (removed ones are not asked again).
class EventDispatcher {
public:
    /// Attaches a listener to a node; it is asked while the node runs and is
    /// removed with the node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    /// Delivers a touch event; for Began, returns whether a listener took it.
    bool dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    /// Cancels every touch in progress (scene change, going to background).
    void cancelAllTouches();
    size_t listenerCount() const { return listeners_.size(); }

private:
    struct Tracked {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> takers;
    };
    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<Tracked> touches_;
    bool enabled_ = true;
    int dispatching_ = 0;
    std::vector<EventListener*> listenersInDrawOrderReversed(bool touch) const;
    void compact();
    /// Tells the listeners that took a touch that it is cancelled.
    void cancel(const Tracked& tracked);
};

}  // namespace engine
