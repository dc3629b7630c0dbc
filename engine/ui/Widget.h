#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

/// Where a widget's pictures come from: a file through the texture cache or
/// a frame of the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

/// Base of the UI widgets. A widget with touch enabled takes a touch that
/// begins inside its rectangle (0, 0)-(content size) while it and all its
/// ancestors are visible, it is enabled, and every clipping ancestor (scroll
/// view, clipping panel) contains the point. It then reports began, moved,
/// ended (released inside) or cancelled (released outside, or the touch was
/// cancelled or taken over by a scrolling parent). A swallowing widget hides
/// the touch it took from what lies below. Touch events also go to the
/// nearest widget ancestor that wants them (a scroll view scrolls when a
/// button inside it is dragged).
///
/// Internal pictures of a widget (a button's images, a panel's background)
/// are "protected" nodes: drawn under the children but not in the tree, so
/// the tree shows only what the game added.
class Widget : public Node {
public:
    ENGINE_NODE_TYPE(Widget)
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    /// A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    /// Whether events also go to the nearest widget ancestor (default on).
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    /// Runs on a touch that ended inside the widget.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    /// Whether a touch at this screen point (design points) lands in the
    /// widget's rectangle, as the camera that draws the widget sees it (so
    /// widgets tilted under a perspective camera are hit where they show).
    virtual bool hitTest(const Vec2& screenPoint) const;
    /// Whether every clipping ancestor contains the screen point.
    bool isClippingParentContainsPoint(const Vec2& screenPoint) const;
    /// The screen point in the node's own space, through the camera that
    /// draws it; false when the point's ray misses the node's plane.
    static bool screenToNodeSpace(const Node& node, const Vec2& screenPoint, Vec2& local);
    /// Where a point of the node's space shows on the screen (design
    /// points), through the camera that draws it: where to touch it.
    static Vec2 nodeToScreen(const Node& node, const Vec2& local);
    /// A widget that clips its children (scroll views, clipping panels).
    virtual bool clipsChildren() const { return false; }

    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    /// Ignores the pictures' own size (a layout gave one) or follows it.
    virtual void ignoreContentAdaptWithSize(bool ignore) { ignoreSize_ = ignore; }
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    /// A scrolling ancestor took the touch over: the widget shows itself
    /// released and reports cancelled, not ended, when the touch ends.
    void cancelPress();

    /// Called on an ancestor for the touch events of a descendant widget.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // The touch handlers; subclasses extend them.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

protected:
    /// Adds an internal picture (drawn in the widget's space, before the
    /// children, not listed as a child).
    void addProtectedChild(Node* node, int z = -1);
    void removeProtectedChild(Node* node);
    const std::vector<RefPtr<Node>>& getProtectedChildren() const { return protected_; }
    /// Look changes for pressed/normal/disabled.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void sendTouchEvent(TouchEventType type);
    void propagate(TouchEventType type, Touch* touch);
    void updateListener();
    Widget* widgetParent() const;

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool propagate_ = true;
    bool ignoreSize_ = false;
    bool takenOver_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;

private:
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    std::vector<RefPtr<Node>> protected_;
    uint16_t drawingCameraFlag_ = kCameraFlagDefault;
    void updatePressState();

public:
    void draw(Renderer& renderer, const Mat4& transform) override;
};

}  // namespace engine
