/*
 * Loads a dialog's layout and puts it on screen in one chain: open reads the file, add attaches
 * the node, and place sets scale and position from the director's visible size.
 */
#include "rewards/CentredPlacement.h"

#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace CentredPlacement {

namespace {
constexpr double kDesignWidth = 800;
constexpr double kDesignHeight = 1280;
}  // namespace

void place(engine::Node& layout, const engine::Size& visible) {
    // Width is a divisor below; without a positive one the layout keeps its scale and position.
    if (visible.width <= 0) return;
    // In double precision, like the other layout fits of the dialogs.
    const double width = visible.width;
    const double height = visible.height;
    layout.setScale(static_cast<float>(kDesignWidth / width));
    // On 800 x 1600 the scale is 1 and y is 160; on 800 x 1200 y is -40.
    layout.setPosition(0.0f, static_cast<float>((height - width * kDesignHeight / kDesignWidth) / 2));
}

void add(engine::Node& dialog, engine::Node& layout) {
    dialog.addChild(&layout, kZOrder);
    place(layout, engine::Director::getInstance().getVisibleSize());
}

engine::Node* open(engine::Node& dialog, const char* layoutFile, engine::Timeline*& timeline) {
    // Cleared first, so the caller has a defined pointer on the missing-layout path too.
    timeline = nullptr;
    engine::Node* layout = engine::LayoutReader::createNode(layoutFile);
    if (!layout) {
        engine::log("%s: no layout %s", dialog.getName().c_str(), layoutFile);
        return nullptr;
    }
    add(dialog, *layout);
    if ((timeline = engine::LayoutReader::createTimeline(layoutFile))) layout->runAction(timeline);
    return layout;
}

}  // namespace CentredPlacement
