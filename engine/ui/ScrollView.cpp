/*
 * Moves an inner panel behind a clipping view. Drags arrive either straight from the view's own
 * touch handlers or through interceptTouchEvent() when a child holds the touch; both feed
 * handlePress(), handleMove() and handleRelease(). A release may start a spring back to the edge
 * or an inertia run, and update() advances these as well as the timed scrolls. Position changes go
 * through setContainerPosition(), which also wakes the scroll bar, while events are sent by the
 * callers. The allowed range is worked out afresh from both sizes and the container's anchor.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
constexpr float kTakeOverDistance = 10;    // points a finger moves before a child's press is cancelled
constexpr float kBounceBackTime = 0.3f;     // seconds to spring back from past an edge
// The share of speed left after one second of inertia.
constexpr float kInertiaDecayPerSecond = 0.05f;
constexpr float kMinInertiaSpeed = 20;      // points per second
constexpr double kVelocityWindow = 0.1;     // seconds of drag that set the release speed
}  // namespace

ScrollView* ScrollView::create() {
    return createWith(new ScrollView(), [](ScrollView& s) { return s.init(); });
}

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Panel::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    inner_ = Panel::create();
    inner_->setAnchorPoint(Vec2(0, 0));
    // Node's version is called because this class's addChild() would put the container into
    // itself.
    Node::addChild(inner_, 1);
    return true;
}

void ScrollView::onEnter() {
    Panel::onEnter();
    // Inertia, timed scrolls and the scroll bar's fade all advance in update(), so they need it
    // scheduled.
    scheduleUpdate();
}

// --- geometry ------------------------------------------------------------------

Vec2 ScrollView::getMinContainerPosition() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    const Vec2& a = inner_->getAnchorPoint();
    // At this position the container's top and right edges meet the view's. With a view 100 high,
    // a container 300 high and anchor 0, y runs from -200 (top of the content shown) to 0 (bottom
    // shown).
    return {view.width - inner.width + a.x * inner.width, view.height - inner.height + a.y * inner.height};
}

Vec2 ScrollView::getMaxContainerPosition() const {
    const Size& inner = inner_->getContentSize();
    const Vec2& a = inner_->getAnchorPoint();
    return {a.x * inner.width, a.y * inner.height};
}

Vec2 ScrollView::clampToEdges(Vec2 p) const {
    Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
    // std::clamp needs its lower bound not to exceed the upper one. Should the container be
    // smaller than the view, both bounds become hi and it rests at the left and bottom.
    return {std::clamp(p.x, std::min(lo.x, hi.x), hi.x), std::clamp(p.y, std::min(lo.y, hi.y), hi.y)};
}

Vec2 ScrollView::applyDirection(Vec2 d) const {
    switch (direction_) {
        case Direction::VERTICAL: return {0, d.y};
        case Direction::HORIZONTAL: return {d.x, 0};
        case Direction::BOTH: return d;
        default: return {};
    }
}

void ScrollView::setContentSize(const Size& size) {
    Panel::setContentSize(size);
    // The container exists only after Panel::init(), so a size set before that finds none. Passing
    // its present size again enlarges it to the new view if needed and puts it back within the
    // edges.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& requested) {
    const Size& view = getContentSize();
    // The container is never made smaller than the view, which keeps the minimum position at or
    // below the maximum.
    Size size(std::max(requested.width, view.width), std::max(requested.height, view.height));
    // Keep the gap between the container's top and the view's top.
    const Size old = inner_->getContentSize();
    const Vec2& a = inner_->getAnchorPoint();
    float oldTop = inner_->getPositionY() - a.y * old.height + old.height;
    inner_->setContentSize(size);
    // Growing from 300 to 500 with anchor 0 at y = -200 keeps the top at 100, so y becomes -400. A
    // container that had no height yet has no top to keep and is lined up with the view's top
    // instead.
    float y = oldTop - size.height + a.y * size.height;
    if (old.height <= 0) y = view.height - size.height + a.y * size.height;
    float x = inner_->getPositionX() - a.x * old.width + a.x * size.width;
    if (old.width <= 0) x = a.x * size.width;
    setContainerPosition(clampToEdges(Vec2(x, y)));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // The position is taken as given, with no clamp, and a running scroll is not stopped: a timed
    // one sets its own position again at the next update.
    setContainerPosition(position);
    emit(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setContainerPosition(Vec2 p) {
    // Only a real move restarts the idle time, so the bar can fade while the container rests.
    if (!(p == inner_->getPosition())) scrollBarIdle_ = 0;
    inner_->setPosition(p);
}

// --- children go into the container ----------------------------------------------

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
// Children added through these overloads land in the container, and the lookups below search there
// too, so callers do not need to know about the inner panel.
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }
// Empties the container but leaves it in place for later children.
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }
Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }

// Moves children that reached the view by another way than the overrides above into the container.
// The flag stops the removals and additions made here from starting the same work again.
void ScrollView::onChildrenChanged() {
    Panel::onChildrenChanged();
    if (movingChildren_ || !inner_) return;
    movingChildren_ = true;
    // Gathered first because removal changes the list being walked; the references keep each child
    // alive while it has no parent.
    std::vector<RefPtr<Node>> strays;
    for (Node* child : Node::getChildren())
        if (child != inner_) strays.emplace_back(child);
    for (auto& child : strays) {
        child->removeFromParentAndCleanup(false);
        inner_->addChild(child.get(), child->getLocalZOrder());
    }
    movingChildren_ = false;
}

// --- jumps and automatic scrolls ------------------------------------------------------

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Percent counts from the top, which is the lowest y. With y from -200 to 0, 25 percent gives
    // -150.
    setContainerPosition(Vec2(inner_->getPositionX(), lo.y + (hi.y - lo.y) * p));
    emit(EventType::SCROLLING);
    emit(EventType::CONTAINER_MOVED);
    emitEdgeEvents();
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Horizontally the start is the highest x, so the sum runs the other way: with x from -200 to
    // 0, 25 percent gives -50.
    setContainerPosition(Vec2(hi.x - (hi.x - lo.x) * p, inner_->getPositionY()));
    emit(EventType::SCROLLING);
    emit(EventType::CONTAINER_MOVED);
    emitEdgeEvents();
}

float ScrollView::getScrolledPercentVertical() const {
    Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
    // With nothing to scroll the answer is 0, which also avoids a division by zero. Past an edge
    // the result goes below 0 or above 100.
    if (hi.y - lo.y <= 0) return 0;
    return (inner_->getPositionY() - lo.y) / (hi.y - lo.y) * 100;
}

float ScrollView::getScrolledPercentHorizontal() const {
    Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
    if (hi.x - lo.x <= 0) return 0;
    return (hi.x - inner_->getPositionX()) / (hi.x - lo.x) * 100;
}

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    startAutoScroll(Vec2(inner_->getPositionX(), lo.y + (hi.y - lo.y) * p), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    startAutoScroll(Vec2(hi.x - (hi.x - lo.x) * p, inner_->getPositionY()), time, attenuated);
}

// A new timed scroll replaces whatever motion was running and starts from the container's current
// position.
void ScrollView::startAutoScroll(Vec2 target, float time, bool attenuated) {
    inertiaRunning_ = false;
    bouncingBack_ = false;
    autoStart_ = inner_->getPosition();
    autoTarget_ = target;
    autoTime_ = std::max(0.f, time);
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    autoScrolling_ = true;
    // With no time to spend, the whole scroll and its events happen before this call returns.
    if (autoTime_ == 0) update(0);
}

void ScrollView::stopAutoScroll() {
    autoScrolling_ = false;
    bouncingBack_ = false;
    inertiaRunning_ = false;
}

void ScrollView::startBounceBackIfNeeded() {
    Vec2 p = inner_->getPosition();
    Vec2 clamped = clampToEdges(p);
    if (clamped == p) return;
    startAutoScroll(clamped, kBounceBackTime, true);
    // Set after startAutoScroll(), which clears it.
    bouncingBack_ = true;
}

void ScrollView::update(float dt) {
    scrollBarIdle_ += dt;
    if (autoScrolling_) {
        autoElapsed_ += dt;
        float t = autoTime_ > 0 ? std::min(1.f, autoElapsed_ / autoTime_) : 1.f;
        // The attenuated curve starts fast and slows down: halfway through the time, k is 1 -
        // 0.125 = 0.875.
        float k = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
        Vec2 before = inner_->getPosition();
        Vec2 p = autoStart_ + (autoTarget_ - autoStart_) * k;
        // Lands exactly on the target, without the rounding of the sum above.
        if (t >= 1) p = autoTarget_;
        setContainerPosition(p);
        if (!(p == before)) {
            emit(EventType::SCROLLING);
            emit(EventType::CONTAINER_MOVED);
        }
        if (t >= 1) {
            // Cleared before the events below, so a scroll that a callback starts from one of them
            // is not switched off here.
            autoScrolling_ = false;
            if (bouncingBack_) {
                bouncingBack_ = false;
                Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
                // The side is read from the position before this last step, as the container
                // itself now sits on the edge.
                if (before.y < lo.y) emit(EventType::BOUNCE_TOP);
                if (before.y > hi.y) emit(EventType::BOUNCE_BOTTOM);
                if (before.x > hi.x) emit(EventType::BOUNCE_LEFT);
                if (before.x < lo.x) emit(EventType::BOUNCE_RIGHT);
            }
            emitEdgeEvents();
            emit(EventType::AUTOSCROLL_ENDED);
        }
        return;
    }
    if (inertiaRunning_ && dt > 0) {
        Vec2 before = inner_->getPosition();
        Vec2 wanted = before + applyDirection(velocity_) * dt;
        Vec2 p = clampToEdges(wanted);
        bool hitEdge = !(p == wanted);
        // Raising to the power dt makes the slowdown independent of the frame rate. A speed of 400
        // falls to about 89 after half a second and to 20 after a full one, close to where inertia
        // ends.
        velocity_ = velocity_ * std::pow(kInertiaDecayPerSecond, dt);
        setContainerPosition(p);
        if (!(p == before)) {
            emit(EventType::SCROLLING);
            emit(EventType::CONTAINER_MOVED);
        }
        if (hitEdge) emitEdgeEvents();
        if (hitEdge || velocity_.length() < kMinInertiaSpeed) {
            inertiaRunning_ = false;
            emit(EventType::AUTOSCROLL_ENDED);
        }
    }
}

// --- dragging ---------------------------------------------------------------------

void ScrollView::moveContainer(Vec2 delta, bool fromDrag) {
    delta = applyDirection(delta);
    // Movement across the scroll direction has been zeroed, so such a drag sends no events.
    if (delta == Vec2()) return;
    Vec2 p = inner_->getPosition() + delta;
    if (fromDrag && bounce_) {
        // Past an edge the container follows the finger at half speed.
        Vec2 clamped = clampToEdges(inner_->getPosition());
        Vec2 overBefore = inner_->getPosition() - clamped;
        Vec2 target = clampToEdges(p);
        Vec2 over = p - target;
        if (over.x != 0 && (over.x > 0) == (overBefore.x >= 0)) p.x = target.x + overBefore.x + (over.x - overBefore.x) * 0.5f;
        if (over.y != 0 && (over.y > 0) == (overBefore.y >= 0)) p.y = target.y + overBefore.y + (over.y - overBefore.y) * 0.5f;
    } else {
        // Without bounce the container stops at the edge.
        p = clampToEdges(p);
    }
    setContainerPosition(p);
    emit(EventType::SCROLLING);
    emit(EventType::CONTAINER_MOVED);
    emitEdgeEvents();
}

void ScrollView::emitEdgeEvents() {
    Vec2 p = inner_->getPosition();
    Vec2 lo = getMinContainerPosition(), hi = getMaxContainerPosition();
    bool vertical = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    bool horizontal = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    // Positions past an edge count as reaching it, and no earlier state is remembered, so the
    // event repeats with each call made there. When the content just fits, both ends of an axis
    // report.
    if (vertical && p.y <= lo.y) emit(EventType::SCROLL_TO_TOP);
    if (vertical && p.y >= hi.y) emit(EventType::SCROLL_TO_BOTTOM);
    if (horizontal && p.x >= hi.x) emit(EventType::SCROLL_TO_LEFT);
    if (horizontal && p.x <= lo.x) emit(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::emit(EventType type) {
    if (eventCallback_) {
        // The reference keeps the view alive while the callback runs, and the copy lets the
        // callback replace the stored one.
        RefPtr<ScrollView> keep(this);
        auto callback = eventCallback_;
        callback(this, type);
    }
}

void ScrollView::handlePress(Touch* touch) {
    // A finger put down catches a view that is still moving.
    stopAutoScroll();
    dragging_ = true;
    scrolledThisTouch_ = false;
    startTouch_ = touch->getLocation();
    // startTouch_ stays in screen space for the take-over distance, while lastTouch_ is local for
    // the drag steps.
    lastTouch_ = toLocal(startTouch_);
    samples_.clear();
    samples_.push_back({Director::getInstance().getTotalTime(), inner_->getPosition()});
}

void ScrollView::handleMove(Touch* touch) {
    if (!dragging_) return;
    // In the view's own space, so a scaled or tilted view follows the finger.
    Vec2 location = toLocal(touch->getLocation());
    Vec2 delta = location - lastTouch_;
    lastTouch_ = location;
    if (applyDirection(delta) == Vec2()) return;
    if (!scrolledThisTouch_) {
        // SCROLLING_BEGAN waits for the first movement along the scroll direction, so a plain tap
        // sends neither it nor SCROLLING_ENDED.
        scrolledThisTouch_ = true;
        emit(EventType::SCROLLING_BEGAN);
    }
    moveContainer(delta, true);
    double now = Director::getInstance().getTotalTime();
    // Old samples are dropped while the second one is already 0.1 seconds old, so the span still
    // covers the window. With samples at 0, 0.05, 0.12 and now 0.16, only the first goes. At least
    // two remain for the speed.
    samples_.push_back({now, inner_->getPosition()});
    while (samples_.size() > 2 && now - samples_[1].time >= kVelocityWindow) samples_.erase(samples_.begin());
}

void ScrollView::handleRelease() {
    if (!dragging_) return;
    dragging_ = false;
    if (scrolledThisTouch_) emit(EventType::SCROLLING_ENDED);
    Vec2 p = inner_->getPosition();
    // Outside the edges, returning to them takes the place of inertia. This can happen without
    // bounce too, since setInnerContainerPosition() does not clamp.
    if (!(clampToEdges(p) == p)) {
        if (bounce_)
            startBounceBackIfNeeded();
        else
            setContainerPosition(clampToEdges(p));
        return;
    }
    velocity_ = Vec2();
    if (inertia_ && samples_.size() >= 2) {
        double dt = samples_.back().time - samples_.front().time;
        // Average speed over the kept samples. A span of a millisecond or less would give a wild
        // value, so the speed stays 0.
        if (dt > 1e-3) velocity_ = (samples_.back().position - samples_.front().position) / float(dt);
    }
    if (velocity_.length() >= kMinInertiaSpeed) inertiaRunning_ = true;
}

Vec2 ScrollView::toLocal(const Vec2& screenPoint) const {
    Vec2 local;
    // If the point cannot be converted, the screen position is used as it is.
    return screenToNodeSpace(*this, screenPoint, local) ? local : screenPoint;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (touch == interceptedTouch_) return false;  // a child has it; we follow through it
    if (!Panel::onTouchBegan(touch)) return false;
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Panel::onTouchMoved(touch);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch) {
    Panel::onTouchEnded(touch);
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Panel::onTouchCancelled(touch);
    // A cancelled touch ends the drag like a lifted finger, so it can also lead to a spring back
    // or inertia.
    handleRelease();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree()) {
        // A view that cannot scroll passes the event on to the base class. Otherwise it ends here
        // and does not go further up.
        Panel::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::BEGAN:
            // Remembered so that onTouchBegan() turns down the same touch and the drag is not
            // started twice.
            interceptedTouch_ = touch;
            handlePress(touch);
            break;
        case TouchEventType::MOVED:
            // Beyond 10 points along the scroll direction the child loses its press, so a scroll
            // does not end as a click. Shorter moves still scroll.
            if (applyDirection(touch->getLocation() - startTouch_).length() > kTakeOverDistance) sender->cancelPress();
            handleMove(touch);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleRelease();
            interceptedTouch_ = nullptr;
            break;
    }
}

// --- drawing --------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) {
    // The bar is drawn after the panel's visit has closed its stencil, so it lies over the
    // content.
    Panel::visit(renderer, parentTransform, cameraFlag);
    if (!scrollBar_ || !isVisible() || !(getCameraMask() & cameraFlag)) return;
    // The bar fades out after a short rest unless told to stay.
    float alpha = 1;
    // Full strength for the first 0.2 seconds of rest, half at 0.35 and gone at 0.5.
    if (scrollBarAutoHide_) alpha = std::clamp(1 - (scrollBarIdle_ - 0.2f) / 0.3f, 0.f, 1.f);
    if (alpha <= 0) return;
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    Mat4 transform = parentTransform * getNodeToParentTransform();
    auto bar = [&](float x0, float y0, float x1, float y1) {
        const Vec2 c[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        Vertex q[4];
        for (int i = 0; i < 4; ++i) {
            Vec3 p = transform.transformPoint(Vec3(c[i].x, c[i].y, 0));
            q[i].x = p.x;
            q[i].y = p.y;
            q[i].z = p.z;
            setVertexColor(q[i], Color3B(52, 65, 87), uint8_t(100 * alpha * getDisplayedOpacity() / 255));
        }
        renderer.drawQuad(nullptr, nullptr, BlendMode::Alpha, q);
    };
    constexpr float kWidth = 4, kMargin = 2;
    if ((direction_ == Direction::VERTICAL || direction_ == Direction::BOTH) && inner.height > view.height) {
        // The bar's length is the visible share of the content, but at least 20. A view of 200
        // over content of 800 gives 50; scrolled 25 percent, y is 150 * 0.75 = 112.5. The clamp
        // holds the bar inside the view while the content is pulled past an edge.
        float h = std::max(20.f, view.height * view.height / inner.height);
        float f = getScrolledPercentVertical() / 100;
        float y = std::clamp((view.height - h) * (1 - f), 0.f, view.height - h);
        bar(view.width - kMargin - kWidth, y, view.width - kMargin, y + h);
    }
    if ((direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH) && inner.width > view.width) {
        float w = std::max(20.f, view.width * view.width / inner.width);
        float f = getScrolledPercentHorizontal() / 100;
        float x = std::clamp((view.width - w) * f, 0.f, view.width - w);
        bar(x, kMargin, x + w, kMargin + kWidth);
    }
}

}  // namespace engine
