/*
 * Sizes a new layer to the visible area once, at init.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    return createWith(new Layer, [](Layer& l) { return l.init(); });
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    // Placement ignores this anchor, but rotation and scale still pivot on the centre.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

}  // namespace engine
