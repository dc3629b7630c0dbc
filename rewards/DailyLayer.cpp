#include "rewards/DailyLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

DailyLayer* DailyLayer::create() {
    return engine::createWith(new DailyLayer(), [](DailyLayer& layer) {
        engine::log("DailyLayer: opened (not built yet)");
        if (!layer.init()) return false;
        layer.runAction(engine::RemoveSelf::create());
        return true;
    });
}
