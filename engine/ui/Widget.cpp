/*
 * Turns a scene node into something that can be pressed. A touch listener exists only while touch
 * is enabled and the widget is running; it passes each touch to the onTouch handlers, which test
 * the point through the camera that draws the widget. During a press highlighted_ is the shared
 * state: moves update it, a takeover by an ancestor clears it, and on release it decides between
 * ended with a click and cancelled. Events climb to the nearest widget ancestor before the
 * widget's own callback runs. Internal pictures live in a separate list, so drawing, opacity and
 * colour are passed on to them by hand.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

Widget* Widget::create() {
    return createWith(new Widget(), [](Widget& w) { return w.init(); });
}

Widget::Widget() { setVisitsItsOwnWay(); }

// The listener's closures hold a bare pointer to this widget, so it must leave the dispatcher
// before the memory goes.
Widget::~Widget() {
    if (listener_) Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// --- touch state -------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    updateListener();
}

void Widget::setSwallowTouches(bool swallow) {
    // Kept even without a listener: updateListener() gives the value to the next one it makes.
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Cleared directly rather than through setHighlighted(), so the look is updated once, below.
    // Enabling the widget again then shows normal, not pressed.
    if (!enabled) highlighted_ = false;
    updatePressState();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    updatePressState();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updatePressState();
}

// The disabled look wins over the pressed one. A widget that is not bright only looks disabled:
// the touch handlers ask for enabled_, not bright_.
void Widget::updatePressState() {
    if (!enabled_ || !bright_)
        onPressStateChangedToDisabled();
    else if (highlighted_)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::onEnter() {
    Node::onEnter();
    // Touch enabled before the widget was running got no listener; it is made now.
    updateListener();
}

void Widget::onExit() {
    if (listener_) {
        Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
        listener_.reset();
    }
    highlighted_ = false;
    Node::onExit();
}

// Brings the listener in line with the wanted state and may be called at any time: listener_ is
// set exactly while one is registered, so a repeated call neither adds a second nor removes one
// twice.
void Widget::updateListener() {
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    bool want = touchEnabled_ && isRunning();
    if (!want) {
        if (listener_) {
            events.removeEventListener(listener_.get());
            listener_.reset();
        }
        return;
    }
    if (listener_) return;
    // A fresh listener each time: a removed one may still sit in the
    // dispatcher's list until its delivery ends.
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow_);
    l->onTouchBegan = [this](Touch* t, void*) { return onTouchBegan(t); };
    l->onTouchMoved = [this](Touch* t, void*) { onTouchMoved(t); };
    l->onTouchEnded = [this](Touch* t, void*) { onTouchEnded(t); };
    l->onTouchCancelled = [this](Touch* t, void*) { onTouchCancelled(t); };
    listener_ = l;
    events.addEventListenerWithSceneGraphPriority(l, this);
}

// --- hit testing -----------------------------------------------------------------

namespace {
// The camera drawn last among those that see the node shows it on top.
Mat4 viewProjectionFor(const Node& node) {
    if (Scene* scene = node.getScene()) {
        const auto& cameras = scene->getCameras();
        for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
            if ((*it)->isVisible() && ((*it)->getCameraFlag() & node.getCameraMask()))
                return (*it)->getViewProjectionMatrix();
    }
    // Reached when the node is in no scene, or when no visible camera there shares a mask bit with
    // it.
    return Camera::defaultViewProjection();
}
}  // namespace

Vec2 Widget::nodeToScreen(const Node& node, const Vec2& local) {
    Vec3 ndc = (viewProjectionFor(node) * node.getNodeToWorldTransform()).transformPoint(Vec3(local.x, local.y, 0));
    Size visible = Director::getInstance().getVisibleSize();
    // Maps -1..1 to 0..visible size: ndc.x 0.5 on a width of 800 gives 1.5 / 2 * 800 = 600.
    return {(ndc.x + 1) / 2 * visible.width, (ndc.y + 1) / 2 * visible.height};
}

bool Widget::screenToNodeSpace(const Node& node, const Vec2& screenPoint, Vec2& local) {
    Mat4 viewProjection = viewProjectionFor(node);
    Size visible = Director::getInstance().getVisibleSize();
    // The reverse of the mapping in nodeToScreen(): x 200 on a width of 800 gives 0.25 * 2 - 1 =
    // -0.5.
    float nx = screenPoint.x / visible.width * 2 - 1, ny = screenPoint.y / visible.height * 2 - 1;
    // The ray through the point, from the near to the far plane, in node space.
    Mat4 toScreen = viewProjection * node.getNodeToWorldTransform();
    Mat4 toNode = toScreen.inverse();
    Vec3 a = toNode.transformPoint(Vec3(nx, ny, -1));
    Vec3 b = toNode.transformPoint(Vec3(nx, ny, 1));
    float dz = b.z - a.z;
    // The ray runs parallel to the node's plane. It can only hit by lying in the plane itself, and
    // then its near end stands for the whole line.
    if (std::fabs(dz) < 1e-6f) {
        if (std::fabs(a.z) > 1e-3f) return false;
        local = Vec2(a.x, a.y);
    } else {
        // Where the ray crosses z = 0: from a.z = 2 to b.z = -6, dz is -8 and t is 0.25, a quarter
        // of the way along.
        float t = -a.z / dz;
        local = Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    // A node scaled to nothing has no inverse (the inverse falls back to the
    // identity): check that the point really lands where it was touched.
    Vec3 back = toScreen.transformPoint(Vec3(local.x, local.y, 0));
    // The tolerance is in -1..1 units; on a width of 800 it comes to 0.4 points.
    return std::fabs(back.x - nx) < 1e-3f && std::fabs(back.y - ny) < 1e-3f;
}

bool Widget::hitTest(const Vec2& screenPoint) const {
    Vec2 p;
    if (!screenToNodeSpace(*this, screenPoint, p)) return false;
    const Size& s = getContentSize();
    // The edges count as inside, so two widgets that touch both contain their common edge.
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool Widget::isClippingParentContainsPoint(const Vec2& screenPoint) const {
    // Every ancestor is asked, not just the nearest clipping one, because an outer view can cut
    // off part of an inner one. Nodes that are not widgets are passed over.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->clipsChildren() && !w->hitTest(screenPoint)) return false;
    }
    return true;
}

Widget* Widget::widgetParent() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

// --- touch events ------------------------------------------------------------------

void Widget::sendTouchEvent(TouchEventType type) {
    if (touchCallback_) {
        auto callback = touchCallback_;  // the handler may replace itself
        callback(this, type);
    }
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!propagate_) return;
    // Only the nearest widget ancestor is called. Going further up is its own choice: the base
    // interceptTouchEvent() calls propagate() again, so a container with propagation off also
    // stops the events of the widgets inside it.
    if (Widget* parent = widgetParent()) parent->interceptTouchEvent(type, this, touch);
}

bool Widget::onTouchBegan(Touch* touch) {
    Vec2 p = touch->getLocation();
    if (!enabled_ || !touchEnabled_ || !isVisibleInTree() || !hitTest(p) || !isClippingParentContainsPoint(p))
        return false;
    RefPtr<Widget> keep(this);  // a handler may remove the widget
    touchBegan_ = p;
    // A takeover lasts for one press; left set, it would keep the next press from following the
    // finger.
    takenOver_ = false;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    sendTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    // Dragging off the widget releases it and dragging back presses it again, unless an ancestor
    // took the touch over. The clipping test matters here too, since the widget may have scrolled
    // out of view under the finger.
    if (!takenOver_) setHighlighted(hitTest(touchMoved_) && isClippingParentContainsPoint(touchMoved_));
    propagate(TouchEventType::MOVED, touch);  // a scrolling parent may take it over
    sendTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    propagate(TouchEventType::ENDED, touch);
    // Read after propagate(), because an ancestor may still call cancelPress() while handling the
    // event. The release point itself is not tested; the last move or takeover has decided.
    bool inside = highlighted_;
    setHighlighted(false);
    if (inside && enabled_) {
        sendTouchEvent(TouchEventType::ENDED);
        if (clickCallback_) {
            // Copied for the same reason as the touch callback. It is read after the ENDED event,
            // so a click handler set during that event is the one that runs.
            auto callback = clickCallback_;
            callback(this);
        }
    } else {
        sendTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    propagate(TouchEventType::CANCELED, touch);
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::cancelPress() {
    // Without this flag the next move inside the widget would highlight it again and the release
    // would count as a click. No event is sent here; onTouchEnded() reports the cancel.
    takenOver_ = true;
    setHighlighted(false);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Plain containers pass their children's touches on up.
    propagate(type, touch);
    (void)sender;
}

// --- protected children and drawing ----------------------------------------------

void Widget::addProtectedChild(Node* node, int z) {
    if (!node) return;
    node->setLocalZOrder(z);
    protected_.emplace_back(node);
    // The stable sort keeps pictures of equal z in the order they were added.
    std::stable_sort(protected_.begin(), protected_.end(),
                     [](const RefPtr<Node>& a, const RefPtr<Node>& b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    // The node is not a child, so the usual cascade does not reach it; it takes the current values
    // now and later ones through the updateDisplayed overrides.
    node->updateDisplayedOpacity(getDisplayedOpacity());
    node->updateDisplayedColor(getDisplayedColor());
}

void Widget::removeProtectedChild(Node* node) {
    // Drops the list's reference, which may be the last one. A node that is not in the list
    // changes nothing.
    protected_.erase(std::remove_if(protected_.begin(), protected_.end(), [node](const RefPtr<Node>& p) { return p.get() == node; }),
                     protected_.end());
}

void Widget::visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) {
    // draw() is not told the camera, so the flag is stored before the base visit for the pictures
    // to be visited with.
    drawingCameraFlag_ = cameraFlag;
    Node::visit(renderer, parentTransform, cameraFlag);
}

void Widget::draw(Renderer& renderer, const Mat4& transform) {
    for (auto& p : protected_) {
        // Internal pictures are seen by whichever camera sees the widget.
        if (p->getCameraMask() != getCameraMask()) p->setCameraMask(getCameraMask(), true);
        p->visit(renderer, transform, drawingCameraFlag_);
    }
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // They get the widget's own displayed value, in which the parent's is already counted, not
    // parentOpacity.
    for (auto& p : protected_) p->updateDisplayedOpacity(getDisplayedOpacity());
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (auto& p : protected_) p->updateDisplayedColor(getDisplayedColor());
}

}  // namespace engine
