/*
 * Covers the visible area with a layer whose listener claims each touch as it begins.
 */
#include "board/TouchBlocker.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

TouchBlocker* TouchBlocker::create() {
    return engine::createWith(new TouchBlocker(), [](TouchBlocker& layer) { return layer.init(); });
}

bool TouchBlocker::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Director::getInstance().getVisibleSize());
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Only a claimed touch is swallowed, so this has to return true; with false it would pass on
    // to listeners behind.
    listener->onTouchBegan = [](engine::Touch*, void*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
