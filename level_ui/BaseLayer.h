#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

/// The base of nearly every dialog: a full-screen layer that draws the
/// common background and swallows every touch, so nothing beneath an open
/// dialog can be touched. Dialogs remove themselves from their parent at
/// the end of their close animation.
class BaseLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(BaseLayer)
    static BaseLayer* create();
    ~BaseLayer() override;
    /// Builds the base; derived dialogs call it first in their initialiser.
    bool init() override;

    /// Press feedback for dialog buttons that have no other: squeeze while
    /// pressed, back to full size on release or cancel.
    void TouchCallBack(engine::Ref* sender, engine::Widget::TouchEventType type);

    /// Dialog layouts are made for 800 x 1280. Adds the layout at z-order 100
    /// and fits it to the visible size: centred, or on a screen wider than
    /// 5:8 shrunk by the excess ratio and set on the bottom edge.
    void addLayout(engine::Node* layout);
    static void fitLayout(engine::Node* layout, const engine::Size& visible);
    /// The scale fitLayout gives on a screen of this size.
    static double layoutScale(const engine::Size& visible);

    static constexpr float kDesignWidth = 800;
    static constexpr float kDesignHeight = 1280;
    static constexpr int kLayoutZOrder = 100;

protected:
    /// A touch on the dialog ended (the base takes every touch). Nothing by
    /// default; a dialog whose layout could not be read uses it to close.
    virtual void onBaseTouchEnded() {}
};
