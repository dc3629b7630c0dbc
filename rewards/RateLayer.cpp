#include "rewards/RateLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

RateLayer* RateLayer::create() {
    return engine::createWith(new RateLayer(), [](RateLayer& layer) {
        engine::log("RateLayer: opened (not built yet)");
        if (!layer.init()) return false;
        layer.runAction(engine::RemoveSelf::create());
        return true;
    });
}
