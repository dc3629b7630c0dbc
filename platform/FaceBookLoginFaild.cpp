/*
 * Shows a dialog that plays its opening frames once and goes away at the first press of either
 * button, with no closing animation. If the layout cannot be loaded, init() still succeeds and a
 * touch takes over the buttons' role.
 */
#include "platform/FaceBookLoginFaild.h"

#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "progress/CommonTool.h"

FaceBookLoginFaild* FaceBookLoginFaild::create() {
    return engine::createWith(new FaceBookLoginFaild(), [](FaceBookLoginFaild& layer) { return layer.init(); });
}

bool FaceBookLoginFaild::init() {
    if (!BaseLayer::init()) return false;
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        // No buttons without the layout: a tap anywhere closes (onBaseTouchEnded).
        engine::log("FaceBookLoginFaild: no layout %s", kLayoutFile);
        return true;
    }
    addLayout(layout_);
    if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(kLayoutFile)) {
        layout_->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 55, false);
    }
    engine::Node* panel = layout_->getChildByName("Panel_1");
    engine::Node* card = panel ? panel->getChildByName("zhi") : nullptr;
    // Each button has a different parent: "guanbi" sits on the panel, "continue" on the card
    // inside it. A missing parent gives a null button instead of a lookup on null.
    for (engine::Node* parent : {panel, card}) {
        const char* name = parent == panel ? "guanbi" : "continue";
        auto* button = parent ? dynamic_cast<engine::Button*>(parent->getChildByName(name)) : nullptr;
        CommonTool::attachButton(button, [this] { removeFromParent(); });
    }
    return true;
}

void FaceBookLoginFaild::onBaseTouchEnded() {
    // With a layout, touches outside the buttons leave the dialog open.
    if (!layout_) removeFromParent();
}
