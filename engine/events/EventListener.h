#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

enum class KeyCode { BACK, MENU, ENTER, SPACE, OTHER };

/// Base of the listeners. A listener belongs to a node (it dies with the
/// node) and is asked only while that node is running.
class EventListener : public Ref {
public:
    Node* getNode() const { return node_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

protected:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool removed_ = false;
};

/// Touches one at a time. onTouchBegan decides whether the listener takes
/// the touch; only a listener that took it hears its moved, ended and
/// cancelled. A swallowing listener that takes a touch hides it from the
/// listeners below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, void*)> onTouchBegan;
    std::function<void(Touch*, void*)> onTouchMoved;
    std::function<void(Touch*, void*)> onTouchEnded;
    std::function<void(Touch*, void*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

/// Keys; the phone's back key arrives as KeyCode::BACK on release.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, void*)> onKeyPressed;
    std::function<void(KeyCode, void*)> onKeyReleased;
};

}  // namespace engine
