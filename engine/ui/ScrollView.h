#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Panel.h"

namespace engine {

/// A view onto an inner container of any size, dragged by touch. Children
/// added to the scroll view go into the inner container. The container's
/// position is kept between its two edge positions unless bounce is on;
/// then a drag may pull past an edge (with resistance) and the container
/// springs back after release. The view clips its content.
///
/// Vertical percentages: 0 shows the top of the container, 100 its bottom.
/// Horizontal: 0 shows the left edge, 100 the right.
class ScrollView : public Panel {
public:
    ENGINE_NODE_TYPE(ScrollView)
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP, BOUNCE_BOTTOM, BOUNCE_LEFT, BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN, SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Panel* getInnerContainer() const { return inner_; }
    /// The container is never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    /// Scroll bars fade out when idle unless told to stay.
    void setScrollBarAutoHideEnabled(bool autoHide) { scrollBarAutoHide_ = autoHide; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    /// Moves the container there over time seconds; attenuated eases out.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    /// Stops an automatic scroll (scroll-to, inertia or bounce-back).
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    /// The current vertical percentage (0 top .. 100 bottom).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    /// Children go into the inner container (also when added through a
    /// plain Node pointer, as layout readers do: they are moved there).
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    bool clipsChildren() const override { return true; }
    void setContentSize(const Size& size) override;
    void update(float dt) override;
    void onEnter() override;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    /// Lowest and highest container positions that keep the view covered
    /// (they take the container's anchor into account). The container's y
    /// is lowest when its top edge is shown.
    Vec2 getMinContainerPosition() const;
    Vec2 getMaxContainerPosition() const;

private:
    Panel* inner_ = nullptr;  // a real child: the one the game sees
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = true;
    bool scrollBarAutoHide_ = true;
    EventCallback eventCallback_;

    // dragging
    bool dragging_ = false;
    bool scrolledThisTouch_ = false;
    Touch* interceptedTouch_ = nullptr;  // a child's touch we follow
    Vec2 lastTouch_;   // in the view's space
    Vec2 startTouch_;  // on the screen
    struct Sample { double time; Vec2 position; };
    std::vector<Sample> samples_;
    Vec2 velocity_;
    // automatic scrolling
    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    float autoTime_ = 0, autoElapsed_ = 0;
    Vec2 autoStart_, autoTarget_;
    bool bouncingBack_ = false;
    bool inertiaRunning_ = false;
    float scrollBarIdle_ = 0;

    Vec2 toLocal(const Vec2& screenPoint) const;
    void handlePress(Touch* touch);
    void handleMove(Touch* touch);
    void handleRelease();
    void moveContainer(Vec2 delta, bool fromDrag);
    void setContainerPosition(Vec2 p);
    Vec2 clampToEdges(Vec2 p) const;
    Vec2 applyDirection(Vec2 delta) const;
    void startAutoScroll(Vec2 target, float time, bool attenuated);
    void startBounceBackIfNeeded();
    void emit(EventType type);
    void emitEdgeEvents();
    bool movingChildren_ = false;

protected:
    void onChildrenChanged() override;
};

}  // namespace engine
